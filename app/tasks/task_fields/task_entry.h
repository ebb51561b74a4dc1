#pragma once

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSet>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace quillory::app {

// Opens the edit sheet of `task` over the window of `context`: true after a
// successful save, none when closed any other way.
QCoro::Task<std::optional<bool>> showEditTask(QQuickItem *context, QJsonObject task);

// Opens the bulk creation sheet for the tasks of event `eventId` made from
// `items` (each {text, note?}); `existing` holds texts in normTask form.
// The number of tasks the service created, or none when closed without.
QCoro::Task<std::optional<qint64>> showCreateTasks(QQuickItem *context, QString eventId, QString source,
    QVariantList items, QSet<QString> existing = {}, QString sessionId = {});

// The task sheets for QML; each resolves with the sheet's result or null.
class TaskEntry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit TaskEntry(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    Q_INVOKABLE QCoro::QmlTask showEditTask(QQuickItem *context, const QVariantMap &task);
    // options: {existing: texts (normalised here too), sessionId}.
    Q_INVOKABLE QCoro::QmlTask showCreateTasks(QQuickItem *context, const QString &eventId, const QString &source,
        const QVariantList &items, const QVariantMap &options = {});
};

} // namespace quillory::app
