#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace quillory::app {

// The sheets and dialogs the task screens open, as awaitable answers, so
// that their flows run the same with the kit's popups or scripted answers.
class TaskDialogs {
public:
    virtual ~TaskDialogs() = default;
    // confirmDialog (danger style).
    virtual QCoro::Task<bool> confirm(QString confirmLabel, QString title, QString text) = 0;
    // showSheetPicker: the picked value, or none.
    virtual QCoro::Task<std::optional<QVariant>> pick(QVariantList options, QString title, QVariant current) = 0;
    // showEditTask: true after a save, or none.
    virtual QCoro::Task<std::optional<bool>> editTask(QJsonObject task) = 0;
    // showCreateTasks for a new, empty set of tasks of one event.
    virtual QCoro::Task<std::optional<qint64>> createTasks(QString eventId) = 0;
    // showEventForm for a new event: the saved record, or none.
    virtual QCoro::Task<std::optional<QVariantMap>> newEvent() = 0;
};

// The kit's popups over the window of `context` (an item of the screen).
class KitTaskDialogs : public TaskDialogs {
public:
    explicit KitTaskDialogs(QQuickItem *context)
        : m_context(context)
    {
    }
    QCoro::Task<bool> confirm(QString confirmLabel, QString title, QString text) override;
    QCoro::Task<std::optional<QVariant>> pick(QVariantList options, QString title, QVariant current) override;
    QCoro::Task<std::optional<bool>> editTask(QJsonObject task) override;
    QCoro::Task<std::optional<qint64>> createTasks(QString eventId) override;
    QCoro::Task<std::optional<QVariantMap>> newEvent() override;

private:
    QPointer<QQuickItem> m_context;
};

} // namespace quillory::app
