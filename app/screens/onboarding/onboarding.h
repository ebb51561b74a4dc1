#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

namespace quillory::app {

class Api;
class AppServices;
class Navigator;
class Prefs;

// The preference `onboarded_v1`: the slides were finished once. Without
// an argument, in the current services' preferences (the app's start-up).
bool isOnboarded();
bool isOnboarded(const Prefs &prefs);
void markOnboarded(Prefs &prefs);

// Ends onboarding: the flag is stored (not awaited: it is in memory at
// once; a crash before it reaches the disk only shows the slides again),
// then the main shell when signed in, else the sign-in screen, as the only page.
void finishOnboarding(Prefs &prefs, const Api &api, Navigator &nav);

// State of OnboardingScreen.qml: three slides, skip and next.
class OnboardingScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Each {icon, title, text}; title and text are translation keys.
    Q_PROPERTY(QVariantList slides READ slides CONSTANT)
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY indexChanged)
    Q_PROPERTY(bool last READ last NOTIFY indexChanged)

public:
    // The page's state (QML makes it) takes the current services; a test can
    // hand in its own.
    explicit OnboardingScreenState(QObject *parent = nullptr);
    explicit OnboardingScreenState(AppServices &services, QObject *parent = nullptr);

    static QVariantList slides();
    int index() const { return m_index; }
    void setIndex(int index);
    bool last() const;

    // From any page: on to the permission screen (phone builds) or done.
    Q_INVOKABLE void skip();
    // The main button: true when the view should move on to the next
    // slide; on the last one it ends onboarding like skip().
    Q_INVOKABLE bool next();

signals:
    void indexChanged();

private:
    Api &m_api;
    Navigator &m_nav;
    Prefs &m_prefs;
    int m_index = 0;
};

} // namespace quillory::app
