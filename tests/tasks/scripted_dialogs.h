/*
 * Stands in for the task dialogs. Each call logs what it was asked in `asked`, then answers with
 * the next queued reply of its kind, or with the dismissed answer once that queue is empty. A test
 * fills the queues before acting and reads the log afterwards.
 */
#pragma once

// Scripted answers for the task screens' sheets and dialogs, and a record
// of what each was asked.

#include "task_dialogs.h"

#include <QQueue>
#include <QStringList>

namespace quillory::test {

struct ScriptedDialogs : app::TaskDialogs {
    struct Pick {
        QVariantList options;
        QString title;
        QVariant current;
    };
    // One answer per call, used in order; an empty queue makes confirm answer false.
    QQueue<bool> confirms;
    // A queued nullopt stands for a dismissed picker, and a value for the option chosen.
    QQueue<std::optional<QVariant>> picks;
    QQueue<std::optional<bool>> edits;
    QQueue<std::optional<qint64>> creates;
    QQueue<std::optional<QVariantMap>> events;

    QStringList asked; // "confirm:<text>", "pick:<title>", "edit:<id>", "create:<eventId>", "event"
    // The full arguments of each pick call, in call order, beside its `asked` entry.
    QList<Pick> pickCalls;

    QCoro::Task<bool> confirm(QString, QString, QString text) override
    {
        asked << QStringLiteral("confirm:") + text;
        co_return confirms.isEmpty() ? false : confirms.dequeue();
    }
    QCoro::Task<std::optional<QVariant>> pick(QVariantList options, QString title, QVariant current) override
    {
        asked << QStringLiteral("pick:") + title;
        pickCalls << Pick{options, title, current};
        co_return picks.isEmpty() ? std::nullopt : picks.dequeue();
    }
    QCoro::Task<std::optional<bool>> editTask(QJsonObject task) override
    {
        asked << QStringLiteral("edit:") + task.value(QLatin1String("id")).toString();
        co_return edits.isEmpty() ? std::nullopt : edits.dequeue();
    }
    QCoro::Task<std::optional<qint64>> createTasks(QString eventId) override
    {
        asked << QStringLiteral("create:") + eventId;
        co_return creates.isEmpty() ? std::nullopt : creates.dequeue();
    }
    QCoro::Task<std::optional<QVariantMap>> newEvent() override
    {
        asked << QStringLiteral("event");
        co_return events.isEmpty() ? std::nullopt : events.dequeue();
    }
};

} // namespace quillory::test
