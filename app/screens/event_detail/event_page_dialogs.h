#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QPointer>
#include <QQuickItem>
#include <QSet>
#include <QString>
#include <QVariantList>

#include <optional>

namespace quillory::app {

// The sheets and dialogs the event page opens, as awaitable answers, so that
// its flows run the same with the kit's popups or scripted answers.
class EventPageDialogs {
public:
    virtual ~EventPageDialogs() = default;
    // confirmDialog.
    virtual QCoro::Task<bool> confirm(QString confirmLabel, QString title, QString text, bool danger) = 0;
    // showSessionForm in its create mode: {title, speaker, language, style}, or none.
    virtual QCoro::Task<std::optional<QJsonObject>> newSessionForm() = 0;
    // showEventForm editing `event`: the saved record, or none.
    virtual QCoro::Task<std::optional<QJsonObject>> editEvent(QJsonObject event) = 0;
    // showCreateTasks: the number of tasks created, or none.
    virtual QCoro::Task<std::optional<qint64>> createTasks(
        QString eventId, QString source, QVariantList items, QSet<QString> existing)
        = 0;
    // showShareSheet of the event.
    virtual QCoro::Task<void> share(QString eventId, QString eventName) = 0;
};

// The real sheets over the window of `context` (an item of the page).
class KitEventPageDialogs : public EventPageDialogs {
public:
    explicit KitEventPageDialogs(QQuickItem *context)
        : m_context(context)
    {
    }
    QCoro::Task<bool> confirm(QString confirmLabel, QString title, QString text, bool danger) override;
    QCoro::Task<std::optional<QJsonObject>> newSessionForm() override;
    QCoro::Task<std::optional<QJsonObject>> editEvent(QJsonObject event) override;
    QCoro::Task<std::optional<qint64>> createTasks(
        QString eventId, QString source, QVariantList items, QSet<QString> existing) override;
    QCoro::Task<void> share(QString eventId, QString eventName) override;

private:
    QPointer<QQuickItem> m_context;
};

} // namespace quillory::app
