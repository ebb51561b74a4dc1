#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "record_fields.h"

namespace quillory::app {

// Registered for QML as `TaskStatus` by the app.
namespace TaskStatus {
Q_NAMESPACE
enum Status {
    Unknown, // a value this client does not know
    Todo,
    InProgress,
    Done,
    Cancelled,
};
Q_ENUM_NS(Status)

// "TODO", "IN_PROGRESS", "DONE", "CANCELLED"; Unknown for any other text.
Status fromText(const QString &text);
} // namespace TaskStatus

// A task as the service sends it. Absent or wrong-typed members read as
// empty; `dueAt` keeps whatever the service sent (null when absent), since
// an unreadable date is shown as one. `raw` is the record itself, handed on
// unchanged to the editor and to `openEvent`.
struct TaskRecord {
    QString id;
    QString text;
    QString note;
    QString status; // as sent; see effectiveStatus()
    bool done = false;
    QVariant dueAt;
    QString assigneeId;
    QString assignee;
    QString creator;
    QString createdAt;
    QString source;
    QString session;
    QString event;
    QString eventId;
    QString eventKind;
    QJsonObject raw;

    static TaskRecord fromJson(const QJsonObject &o);

    // "DONE" when done, else the status, else "TODO".
    QString effectiveStatus() const;
    TaskStatus::Status state() const { return TaskStatus::fromText(effectiveStatus()); }
    // DONE or CANCELLED.
    bool closed() const;
};

// "TODO", "IN_PROGRESS", "DONE", "CANCELLED", in the order they are offered.
const QStringList &taskStatuses();
// The translation key of a status ("task_status_" + status).
QString taskStatusKey(const QString &status);

} // namespace quillory::app
