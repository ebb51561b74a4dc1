#pragma once

#include "pin_handler.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>

namespace quillory::app {

// State of PinPad.qml: the digits entered so far, the error line and the
// check in progress. The sixth digit hands all six to `handler`; afterwards
// the digits are cleared whatever the answer, and the answer is the error.
class PinPadState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quillory::app::PinHandler *handler READ handler WRITE setHandler NOTIFY handlerChanged)
    Q_PROPERTY(int count READ count NOTIFY digitsChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    static constexpr int kLength = 6;

    using QObject::QObject;

    PinHandler *handler() const { return m_handler; }
    void setHandler(PinHandler *handler);
    QString digits() const { return m_digits; }
    int count() const { return int(m_digits.size()); }
    QString errorText() const { return m_errorText; }
    bool busy() const { return m_busy; }

    // Ignored while busy or full.
    Q_INVOKABLE void press(int digit);
    // Ignored while busy or empty.
    Q_INVOKABLE void backspace();
    // A key of the keyboard: the digits (main row and keypad) and Backspace
    // act as the pad's keys. True when the key belongs to the pad.
    Q_INVOKABLE bool key(int key);

signals:
    void handlerChanged();
    void digitsChanged();
    void errorTextChanged();
    void busyChanged();

private:
    QCoro::Task<void> submit(QString pin);
    void setErrorText(const QString &text);
    void setBusy(bool busy);

    QPointer<PinHandler> m_handler;
    QString m_digits;
    QString m_errorText;
    bool m_busy = false;
};

} // namespace quillory::app
