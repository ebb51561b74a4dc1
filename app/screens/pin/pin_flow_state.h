#pragma once

#include "pin_handler.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace quillory::app {

class AppLock;
class AppServices;

// State of PinFlowScreen.qml: sets up, changes or switches off the PIN.
// setup: create -> confirm; change: verify -> create -> confirm; off:
// verify. A mismatch on confirm goes back to create; a wrong current PIN
// stays on verify and counts as a failure. `finished` fires once the job is
// done; leaving earlier keeps the stored PIN as it was.
class PinFlowScreenState : public PinHandler {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PinMode mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(Step step READ step NOTIFY stepChanged)
    // Translation keys; the view shows them through tr.
    Q_PROPERTY(QString titleKey READ titleKey NOTIFY modeChanged)
    Q_PROPERTY(QString padTitleKey READ padTitleKey NOTIFY stepChanged)
    Q_PROPERTY(QString padHintKey READ padHintKey NOTIFY stepChanged)

public:
    enum PinMode { Setup, Change, Off };
    Q_ENUM(PinMode)
    enum class Step { Verify, Create, Confirm };
    Q_ENUM(Step)

    // The page's state (QML makes it) takes the current services; a test can
    // hand in its own.
    explicit PinFlowScreenState(QObject *parent = nullptr);
    explicit PinFlowScreenState(AppServices &services, QObject *parent = nullptr);

    PinMode mode() const { return m_mode; }
    void setMode(PinMode mode);
    Step step() const { return m_step; }
    QString titleKey() const;
    QString padTitleKey() const;
    QString padHintKey() const;

    QCoro::Task<QString> complete(QString pin) override;

signals:
    void modeChanged();
    void stepChanged();
    // The flow did its job; the view closes the screen with true.
    void finished();

private:
    AppLock &m_lock;
    void setStep(Step step);

    PinMode m_mode = Setup;
    Step m_step = Step::Create;
    QString m_first;
    bool m_done = false;
};

} // namespace quillory::app
