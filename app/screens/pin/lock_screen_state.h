#pragma once

#include "pin_handler.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QQuickItem>

namespace quillory::app {

class AppLock;
class AppServices;

// State of LockScreen.qml, shown over the whole app while it is locked:
// the PIN opens it, a lock-out refuses every PIN until it ends, the
// biometric key shows only while biometrics are on, and a forgotten PIN
// signs the user out after a confirmation.
class LockScreenState : public PinHandler {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool showBio READ showBio NOTIFY showBioChanged)

public:
    // The page's state (QML makes it) takes the current services; a test can
    // hand in its own.
    explicit LockScreenState(QObject *parent = nullptr);
    explicit LockScreenState(AppServices &services, QObject *parent = nullptr);

    bool showBio() const;

    // "pin_wrong" with the tries left, or "pin_wait" with the seconds left.
    QCoro::Task<QString> complete(QString pin) override;

    // The first frame after the lock screen shows: one biometric attempt
    // (it prompts only when biometrics are on and no lock-out runs).
    Q_INVOKABLE void firstFrame();
    Q_INVOKABLE void bio();
    // Asks first; on confirmation runs the root view's forgotten-PIN handler.
    Q_INVOKABLE QCoro::QmlTask forgot(QQuickItem *context);
    QCoro::Task<void> forgotTask(QQuickItem *context);

signals:
    void showBioChanged();

private:
    AppLock &m_lock;
    bool m_firstFrameDone = false;
};

} // namespace quillory::app
