/*
 * Runs the three PIN flows as a small state machine over Step, fed by the pad through complete().
 * setMode picks the first step and drops any half-entered new PIN. Verify checks against AppLock,
 * Create remembers the entry, and Confirm compares it and stores it. m_done turns later entries
 * into no-ops once finished has fired.
 */
#include "pin_flow_state.h"

#include "app_services.h"
#include "applock.h"
#include "i18n.h"
#include "pin_texts.h"

#include "shorthands.h"
#include <QPointer>

namespace quillory::app {

PinFlowScreenState::PinFlowScreenState(QObject *parent)
    : PinFlowScreenState(services(), parent)
{
}

PinFlowScreenState::PinFlowScreenState(AppServices &services, QObject *parent)
    : PinHandler(parent)
    , m_lock(services.appLock())
{
}

void PinFlowScreenState::setMode(PinMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    m_first.clear();
    emit modeChanged();
    // Setup has no current PIN to check, so it starts on Create; Change and Off start on Verify.
    setStep(mode == Setup ? Step::Create : Step::Verify);
}

void PinFlowScreenState::setStep(Step step)
{
    if (step == m_step)
        return;
    m_step = step;
    emit stepChanged();
}

QString PinFlowScreenState::titleKey() const
{
    switch (m_mode) {
    case Setup:
        return QStringLiteral("pin_setup_title");
    case Change:
        return QStringLiteral("pin_change");
    case Off:
        return QStringLiteral("pin_off");
    }
    return {};
}

QString PinFlowScreenState::padTitleKey() const
{
    switch (m_step) {
    case Step::Verify:
        return QStringLiteral("pin_current");
    case Step::Create:
        return m_mode == Change ? QStringLiteral("pin_new_change") : QStringLiteral("pin_new");
    case Step::Confirm:
        return QStringLiteral("pin_confirm");
    }
    return {};
}

QString PinFlowScreenState::padHintKey() const
{
    return m_mode == Setup && m_step == Step::Create ? QStringLiteral("pin_setup_hint") : QString();
}

QCoro::Task<QString> PinFlowScreenState::complete(QString pin)
{
    // Entries arriving after the job is done are ignored and show no error text.
    if (m_done)
        co_return QString();
    AppLock &lock = m_lock;
    // The screen may be closed while a step is being stored.
    QPointer<PinFlowScreenState> self(this);
    switch (m_step) {
    case Step::Verify: {
        // A lock-out skips the check and, like a wrong PIN, returns the refusal text while the
        // flow stays on Verify.
        if (lock.waitSec() == 0) {
            const bool right = co_await lock.verify(pin);
            if (!self)
                co_return QString();
            if (right) {
                if (m_mode == Off) {
                    // Off clears the stored PIN as soon as the current one matched; Change moves
                    // on to choosing a new one.
                    co_await lock.clear();
                    if (!self)
                        co_return QString();
                    m_done = true;
                    emit finished();
                } else {
                    setStep(Step::Create);
                }
                co_return QString();
            }
        }
        co_return refusedPinText(lock.triesLeft(), lock.waitSec());
    }
    case Step::Create:
        m_first = pin;
        setStep(Step::Confirm);
        co_return QString();
    case Step::Confirm:
        // A mismatch throws away the first entry: 123456 followed by 123465 sends the user back to
        // Create with the mismatch text.
        if (pin != m_first) {
            m_first.clear();
            setStep(Step::Create);
            co_return app::tr(QStringLiteral("pin_mismatch"));
        }
        co_await lock.setPin(pin);
        if (!self)
            co_return QString();
        m_done = true;
        emit finished();
        co_return QString();
    }
    co_return QString();
}

} // namespace quillory::app
