#pragma once

#include <QJsonObject>
#include <QObject>
#include <QQmlEngine>
#include <QVariant>
#include <QVariantList>

namespace quillory::app {

class I18n;

// The editable assignee, due date, status and note of one task, owned by
// the sheet or row that made it, and the JSON the service takes for them.
class TaskDetails : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the task sheets")
    // Text id, or null for unassigned.
    Q_PROPERTY(QVariant assigneeId READ assigneeId WRITE setAssigneeId NOTIFY changed)
    // The name the task record had; never changed by the editor.
    Q_PROPERTY(QString assignee READ assignee CONSTANT)
    // ISO 8601 text, or null.
    Q_PROPERTY(QVariant dueAt READ dueAt WRITE setDueAt NOTIFY changed)
    // One of the four statuses; another value (from the service) is kept
    // and sent unchanged until the user picks one.
    Q_PROPERTY(QString status READ status WRITE setStatus NOTIFY changed)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY changed)

public:
    static constexpr int kNoteMax = 300;
    static constexpr int kTextMax = 500;

    // From a task record (or {} for a new task, whose note is `note`);
    // `i18n` (outlives it) words the choices.
    explicit TaskDetails(
        const I18n &i18n, const QJsonObject &task = {}, const QString &note = {}, QObject *parent = nullptr);

    QVariant assigneeId() const { return m_assigneeId.isEmpty() ? QVariant::fromValue(nullptr) : m_assigneeId; }
    void setAssigneeId(const QVariant &id);
    QString assignee() const { return m_assignee; }
    QVariant dueAt() const { return m_dueAt.isEmpty() ? QVariant::fromValue(nullptr) : m_dueAt; }
    void setDueAt(const QVariant &due);
    QString status() const { return m_status; }
    void setStatus(const QString &status);
    QString note() const { return m_note; }
    void setNote(const QString &note);

    // assigneeId (only with canAssign; null unassigns), dueAt (text or
    // null), status, note (trimmed).
    QJsonObject toJson(bool canAssign = true) const;

    // The assignee choices as {value, label}: "" for unassigned, the present
    // assignee when no member has that id (labelled by its name, else
    // "task_current_assignee"), then every member (name, else e-mail).
    Q_INVOKABLE QVariantList assigneeOptions(const QVariantList &members) const;
    // The four statuses as {value, label}.
    static QVariantList statusOptions(const I18n &i18n);

    // The text a length-limited field keeps after an edit: typing stops at
    // `max`, but a longer text that arrived so (a to-do from a summary) is
    // kept whole and may only get shorter.
    Q_INVOKABLE static QString limitedEdit(const QString &before, const QString &after, int max);

signals:
    void changed();

private:
    const I18n &m_i18n;
    QString m_assigneeId;
    QString m_assignee;
    QString m_dueAt;
    QString m_status;
    QString m_note;
};

} // namespace quillory::app
