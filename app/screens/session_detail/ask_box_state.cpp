/*
 * Sends a question about a session to the API and keeps the answer for QML. The setters emit only
 * on a real change; send() trims the question, clears the old error, sets busy for the length of
 * the request and fills answer and answerTime from the reply's answer and t fields.
 */
#include "ask_box_state.h"

#include "api.h"
#include "app_services.h"
#include "summary_export.h"

#include <QPointer>

namespace quillory::app {

AskBoxState::AskBoxState(QObject *parent)
    : AskBoxState(services(), parent)
{
}

AskBoxState::AskBoxState(AppServices &services, QObject *parent)
    : QObject(parent)
    , m_api(services.api())
{
}

void AskBoxState::setSessionId(const QString &id)
{
    if (id == m_sessionId)
        return;
    m_sessionId = id;
    emit sessionIdChanged();
}

void AskBoxState::setQuestion(const QString &question)
{
    if (question == m_question)
        return;
    m_question = question;
    emit questionChanged();
}

void AskBoxState::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void AskBoxState::setError(const QString &error)
{
    if (error == m_error)
        return;
    m_error = error;
    emit errorChanged();
}

QCoro::Task<void> AskBoxState::send()
{
    const QString question = m_question.trimmed();
    // Blank questions and a press while busy send nothing.
    if (question.isEmpty() || m_busy)
        co_return;
    setError({});
    setBusy(true);
    QPointer<AskBoxState> self(this);
    try {
        auto asking = m_api.ask(m_sessionId, question);
        const QJsonValue reply = co_await std::move(asking);
        if (!self)
            co_return;
        const QJsonObject answer = reply.toObject();
        // textOf reads both reply fields, so a missing answer or t key still gives text.
        m_answer = textOf(answer.value(QLatin1String("answer")));
        m_answerTime = textOf(answer.value(QLatin1String("t")));
        // hasAnswer stays true from the first answer on; a later error leaves the last answer on
        // view.
        m_hasAnswer = true;
        emit answerChanged();
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        setError(errText(error));
    }
    // Cleared after an answer or a caught error; a deleted box returns earlier.
    setBusy(false);
}

QCoro::QmlTask AskBoxState::ask()
{
    return send();
}

} // namespace quillory::app
