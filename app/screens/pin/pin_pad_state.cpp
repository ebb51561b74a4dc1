/*
 * Collects up to six digits from taps or the keyboard and, on the sixth, submits them to the
 * handler in a coroutine. busy blocks input while the check runs. Afterwards the digits are
 * cleared and the handler's text becomes the error line.
 */
#include "pin_pad_state.h"

#include "app_log.h"
#include "i18n.h"

#include "shorthands.h"
#include <QLoggingCategory>

namespace quillory::app {

void PinPadState::setHandler(PinHandler *handler)
{
    if (handler == m_handler)
        return;
    m_handler = handler;
    emit handlerChanged();
}

void PinPadState::press(int digit)
{
    // Out-of-range digits are dropped, and each accepted digit clears the previous error.
    if (m_busy || m_digits.size() >= kLength || digit < 0 || digit > 9)
        return;
    setErrorText({});
    m_digits.append(QChar(u'0' + digit));
    emit digitsChanged();
    if (m_digits.size() == kLength)
        submit(m_digits);
}

void PinPadState::backspace()
{
    if (m_busy || m_digits.isEmpty())
        return;
    m_digits.chop(1);
    emit digitsChanged();
    setErrorText({});
}

bool PinPadState::key(int key)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        press(key - Qt::Key_0);
        return true;
    }
    if (key == Qt::Key_Backspace) {
        backspace();
        return true;
    }
    return false;
}

QCoro::Task<void> PinPadState::submit(QString pin)
{
    QPointer<PinPadState> self(this);
    setBusy(true);
    QString error;
    try {
        // The handler is copied into a guard first. With no handler the error stays empty, so the
        // pad just clears.
        if (QPointer<PinHandler> handler = m_handler) {
            QCoro::Task<QString> check = handler->complete(pin);
            error = co_await std::move(check);
        }
    } catch (const std::exception &e) {
        // A handler that throws still ends the check: the pad shows the generic error rather than
        // staying busy.
        qCWarning(lcLock) << "checking the PIN failed:" << e.what();
        error = app::tr(QStringLiteral("err_generic"));
    }
    // The pad may have gone with its screen (the lock opened, the flow closed).
    if (!self)
        co_return;
    m_digits.clear();
    emit digitsChanged();
    setBusy(false);
    setErrorText(error);
}

void PinPadState::setErrorText(const QString &text)
{
    if (text == m_errorText)
        return;
    m_errorText = text;
    emit errorTextChanged();
}

void PinPadState::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

} // namespace quillory::app
