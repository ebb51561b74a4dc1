/*
 * Turns an event's stored summary JSON into the maps that the summary tab and the task bar show.
 * Every reader starts from summaryOf, so an event without a summary reads as an empty object and
 * its lists come out empty. summaryTodos feeds the card, the task bar and the creation sheet's
 * items, so all three see the same to-dos in the same order.
 */
#include "event_summary_rules.h"

#include "event_dates.h"
#include "event_page_rules.h"
#include "i18n.h"
#include "norm_task.h"

#include "shorthands.h"
#include <QJsonArray>

namespace quillory::app {
namespace {
QJsonObject summaryOf(const EventRecord &event)
{
    // An absent summary becomes an empty object; its lookups give undefined values, whose toArray
    // is empty.
    return event.summary.value_or(QJsonObject());
}
// Every entry goes through textForm, in order; a value that is not an array yields an empty list.
QStringList texts(const QJsonValue &list)
{
    QStringList out;
    for (const QJsonValue &v : list.toArray())
        out << textForm(v);
    return out;
}
} // namespace

QStringList summaryTodos(const EventRecord &event)
{
    return texts(summaryOf(event).value(QLatin1String("todos")));
}

QVariantMap eventSummaryCard(const EventRecord &event, int doneCount, bool viewer)
{
    const bool has = event.summary.has_value();
    QString action;
    // The button shows only when at least one session is done and the user is not a viewer; an
    // existing summary turns it into regenerating.
    if (doneCount > 0 && !viewer)
        action = has ? QStringLiteral("regenerate") : QStringLiteral("generate_event_sum");
    QVariantMap card{{QStringLiteral("action"), action}, {QStringLiteral("hasSummary"), has},
        {QStringLiteral("empty"),
            doneCount > 0 ? QStringLiteral("event_sum_none") : QStringLiteral("event_sum_empty_text")}};
    if (!has)
        return card;
    const QJsonObject summary = summaryOf(event);
    // fmtDate gives "" for a missing or unreadable summaryAt; "at" then stays empty instead of
    // holding a caption with a blank date.
    const QString at = fmtDate(event.summaryAt);
    card.insert(QStringLiteral("at"),
        at.isEmpty() ? QString() : app::tr(QStringLiteral("event_sum_at"), {{QStringLiteral("d"), at}}));
    card.insert(QStringLiteral("overview"), textForm(summary.value(QLatin1String("overview"))));
    card.insert(QStringLiteral("themes"), texts(summary.value(QLatin1String("themes"))));
    QVariantList highlights;
    for (const QJsonValue &v : summary.value(QLatin1String("highlights")).toArray()) {
        // An entry that is not an object becomes an empty object, so both of its fields are read
        // as absent.
        const QJsonObject h = v.toObject();
        highlights << QVariantMap{{QStringLiteral("session"), textForm(h.value(QLatin1String("session")))},
            {QStringLiteral("point"), textForm(h.value(QLatin1String("point")))}};
    }
    card.insert(QStringLiteral("highlights"), highlights);
    card.insert(QStringLiteral("todos"), summaryTodos(event));
    return card;
}

QVariantMap summaryTaskBar(const EventRecord &event, const QSet<QString> &existing, bool viewer)
{
    const QStringList todos = summaryTodos(event);
    // Viewers and events without to-dos get only shown=false; the other keys are absent.
    if (viewer || todos.isEmpty())
        return {{QStringLiteral("shown"), false}};
    int a = 0;
    // Compared by normTask form. Example: 3 to-dos, 2 of them in existing give a=2, b=3, the
    // add_task icon and canCreate true; 3 of 3 gives task_alt and canCreate false.
    for (const QString &t : todos)
        a += existing.contains(normTask(t)) ? 1 : 0;
    const int b = int(todos.size());
    return {{QStringLiteral("shown"), true}, {QStringLiteral("a"), a}, {QStringLiteral("b"), b},
        {QStringLiteral("icon"), a == b ? QStringLiteral("task_alt") : QStringLiteral("add_task")},
        {QStringLiteral("canCreate"), a < b},
        {QStringLiteral("text"),
            app::tr(QStringLiteral("tasks_created_of"), {{QStringLiteral("a"), a}, {QStringLiteral("b"), b}})}};
}

QVariantList todoItems(const EventRecord &event)
{
    QVariantList items;
    // Every to-do goes in, including those that already are tasks.
    for (const QString &t : summaryTodos(event))
        items << QVariantMap{{QStringLiteral("text"), t}};
    return items;
}

} // namespace quillory::app
