/*
 * Stands in for the event page's sheets and dialogs in tests. Each override first appends a tag to
 * `asked`, and `createTasks` also stores its arguments in `createCalls`. It then answers from its
 * own queue, one entry per call, in first-in-first-out order. An empty queue gives the closed
 * answer: false for a confirm, nullopt for the form, the edit and the create. Tests enqueue
 * answers before running a page action and check `asked` afterwards.
 */
#pragma once

// Scripted answers for the event page's sheets and dialogs, and a record of
// what each was asked.

#include "event_page_dialogs.h"

#include <QQueue>
#include <QStringList>

namespace quillory::test {

struct ScriptedEventDialogs : app::EventPageDialogs {
    // The arguments of one `createTasks` call, kept in `createCalls` in call order.
    struct Create {
        QString eventId;
        QString source;
        QVariantList items;
        QSet<QString> existing;
    };
    // Answers for `confirm`; each call takes one, and once the queue runs dry the confirm counts
    // as declined.
    QQueue<bool> confirms;
    QQueue<std::optional<QJsonObject>> forms;
    QQueue<std::optional<QJsonObject>> edits;
    QQueue<std::optional<qint64>> creates;

    // "confirm:<title>|<text>|<danger>", "form", "edit:<id>", "create", "share:<id>|<name>"
    QStringList asked;
    QList<Create> createCalls;

    QCoro::Task<bool> confirm(QString, QString title, QString text, bool danger) override
    {
        asked << QStringLiteral("confirm:%1|%2|%3").arg(title, text, danger ? "danger" : "plain");
        // The tag is recorded even when no answer is queued, so a declined confirm still shows up
        // as asked.
        co_return confirms.isEmpty() ? false : confirms.dequeue();
    }
    QCoro::Task<std::optional<QJsonObject>> newSessionForm() override
    {
        asked << QStringLiteral("form");
        co_return forms.isEmpty() ? std::nullopt : forms.dequeue();
    }
    QCoro::Task<std::optional<QJsonObject>> editEvent(QJsonObject event) override
    {
        asked << QStringLiteral("edit:") + event.value(QLatin1String("id")).toString();
        co_return edits.isEmpty() ? std::nullopt : edits.dequeue();
    }
    QCoro::Task<std::optional<qint64>> createTasks(
        QString eventId, QString source, QVariantList items, QSet<QString> existing) override
    {
        asked << QStringLiteral("create");
        createCalls << Create{eventId, source, items, existing};
        co_return creates.isEmpty() ? std::nullopt : creates.dequeue();
    }
    QCoro::Task<void> share(QString eventId, QString eventName) override
    {
        asked << QStringLiteral("share:%1|%2").arg(eventId, eventName);
        co_return;
    }
};

} // namespace quillory::test
