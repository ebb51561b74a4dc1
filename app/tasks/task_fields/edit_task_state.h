#pragma once

#include "task_details.h"
#include "task_members.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QQmlEngine>
#include <QVariantMap>

namespace quillory::app {

// State of the sheet that edits one task: its text and details, the member
// list, and the save (PATCH /m/tasks/<id>).
class EditTaskState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quillory::app::TaskDetails *details READ details NOTIFY taskChanged)
    Q_PROPERTY(quillory::app::TaskMembers *members READ members CONSTANT)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // errText of the last failed save, else "".
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    // QML's: over the root's services (defined beside the root).
    explicit EditTaskState(QObject *parent = nullptr);
    // `api` and `i18n` outlive the state.
    EditTaskState(Api &api, const I18n &i18n, QObject *parent = nullptr);

    TaskDetails *details() const { return m_details; }
    TaskMembers *members() { return &m_members; }
    QString text() const { return m_text; }
    void setText(const QString &text);
    QString error() const { return m_error; }

    // Takes the task record and starts loading the members.
    Q_INVOKABLE void start(const QVariantMap &task);

    // Nothing for a blank text (false). Otherwise sends {text (trimmed),
    // details}; true and `saved` after success, else the error text is set.
    QCoro::Task<bool> save();
    Q_INVOKABLE QCoro::QmlTask saveTask();

signals:
    void taskChanged();
    void textChanged();
    void errorChanged();
    void saved();

private:
    Api &m_api;
    const I18n &m_i18n;
    QJsonObject m_task;
    TaskDetails *m_details = nullptr;
    TaskMembers m_members{m_api};
    QString m_text;
    QString m_error;
};

} // namespace quillory::app
