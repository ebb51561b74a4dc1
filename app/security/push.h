#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>

#include <optional>

namespace quillory::app {

class Navigator;

// Stand-in of push messaging until the security area brings the real one.
// Push runs on phone builds only: until init() has succeeded every operation
// returns at once, so on the desktop nothing here sends a request.
class Push : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static Push &i();
    static Push *create(QQmlEngine *, QJSEngine *);

    bool ready() const { return m_ready; }

    // Starts the platform's messaging (phone builds only; never fails outward).
    QCoro::Task<void> init(Navigator *navigatorKey);
    // Sends the device token to the service (`register` is a C++ keyword).
    QCoro::Task<void> registerDevice();
    // Drops the device token at the service while still signed in; every
    // error is ignored.
    QCoro::Task<void> unregister();
    // Asks for notification permission; false until ready.
    QCoro::Task<bool> request();

    // QML: the main shell asks for registration when it first shows.
    Q_INVOKABLE void registerLater();

    // Tests: act as a phone build whose messaging is up with `deviceToken`
    // and whose system prompt answers `granted`.
    void fakeReady(std::optional<QString> deviceToken, bool granted = false);
    // How often request() asked the system.
    int requests() const { return m_requests; }

private:
    explicit Push(QObject *parent = nullptr);

    bool m_ready = false;
    QPointer<Navigator> m_navigator;
    std::optional<QString> m_token;
    bool m_granted = false;
    int m_requests = 0;
};

} // namespace quillory::app
