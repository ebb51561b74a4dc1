#pragma once

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace quillory::app {

class Api;
class AppServices;

// State of the questions box of a session: the question in the field, the
// last answer with its time in the recording, and the error of the last
// failed question. One question at a time: asking while one runs does
// nothing, so an older answer cannot arrive last and stay on view.
class AskBoxState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString sessionId READ sessionId WRITE setSessionId NOTIFY sessionIdChanged)
    Q_PROPERTY(QString question READ question WRITE setQuestion NOTIFY questionChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool hasAnswer READ hasAnswer NOTIFY answerChanged)
    Q_PROPERTY(QString answer READ answer NOTIFY answerChanged)
    // "mm:ss" or "h:mm:ss" where the answer is found; "" when none.
    Q_PROPERTY(QString answerTime READ answerTime NOTIFY answerChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    // The box's state (QML makes it) takes the current services; a test can
    // hand in its own.
    explicit AskBoxState(QObject *parent = nullptr);
    explicit AskBoxState(AppServices &services, QObject *parent = nullptr);

    QString sessionId() const { return m_sessionId; }
    void setSessionId(const QString &id);
    QString question() const { return m_question; }
    void setQuestion(const QString &question);
    bool busy() const { return m_busy; }
    bool hasAnswer() const { return m_hasAnswer; }
    QString answer() const { return m_answer; }
    QString answerTime() const { return m_answerTime; }
    QString error() const { return m_error; }

    // Sends the trimmed question; blanks send nothing.
    QCoro::Task<void> send();
    Q_INVOKABLE QCoro::QmlTask ask();

signals:
    void sessionIdChanged();
    void questionChanged();
    void busyChanged();
    void answerChanged();
    void errorChanged();

private:
    void setBusy(bool busy);
    void setError(const QString &error);

    Api &m_api;
    QString m_sessionId;
    QString m_question;
    bool m_busy = false;
    bool m_hasAnswer = false;
    QString m_answer;
    QString m_answerTime;
    QString m_error;
};

} // namespace quillory::app
