#pragma once

#include "api_error.h"
#include "screen_action.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <type_traits>
#include <utility>

namespace quillory::app {

// What registration and password reset share: an e-mail address, the
// six-digit code sent to it, whether it was sent, and the error banner.
class EmailCodeFlow : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString email MEMBER m_email NOTIFY emailChanged)
    // Always digits only, at most six.
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    Q_PROPERTY(bool codeSent READ codeSent NOTIFY codeSentChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    // A request runs: one at a time, whichever button asked for it.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // The screen's subtitle for the current step.
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY subtitleChanged)

public:
    explicit EmailCodeFlow(QObject *parent = nullptr);

    QString code() const { return m_code; }
    void setCode(const QString &code);
    bool codeSent() const { return m_codeSent; }
    QString errorText() const { return m_errorText; }
    bool busy() const { return m_action.busy(); }
    virtual QString subtitle() const { return {}; }

signals:
    void emailChanged();
    void codeChanged();
    void codeSentChanged();
    void errorTextChanged();
    void busyChanged();
    void subtitleChanged();

protected:
    void setError(const QString &text);
    // An input check's message: it goes as soon as any field changes.
    void setFieldError(const QString &text);
    void clearFieldError();
    void markCodeSent();

    // Runs `request` (a callable returning a task) as the screen's one
    // attempt, its failure shown in the banner. Hands back what the request
    // gave when it succeeded; nothing when it failed, when another attempt was
    // running, or when the screen went away meanwhile (then return at once).
    template <typename Request>
    auto attempt(Request request) -> QCoro::Task<std::optional<typename std::invoke_result_t<Request &>::value_type>>
    {
        using Value = typename std::invoke_result_t<Request &>::value_type;
        auto running = m_action.run(std::move(request));
        const auto done = co_await std::move(running);
        std::optional<Value> value;
        if (done && done->failure)
            setError(errText(done->failure));
        else if (done)
            value = done->value;
        co_return value;
    }

    QString m_email;
    QString m_code;
    bool m_codeSent = false;
    ScreenAction m_action;

private:
    QString m_errorText;
    bool m_fieldError = false;
};

} // namespace quillory::app
