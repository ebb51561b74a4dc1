/*
 * Opens the events area's sheets and event page and turns each outcome into a QVariant, null when
 * there was no answer. Each show function builds its sheet's properties and goes through
 * openSheet, which adds the height of overlays already open and awaits runPopup until the sheet
 * emits finished(QVariant). EventsEntry gives QML the same functions by passing each task to
 * settleJs with the engine of this object.
 */
#include "events_entry.h"

#include "dialogs.h"
#include "dialogs_api.h"
#include "event_kinds.h"
#include "navigation.h"
#include "screen_urls.h"

#include <QFile>
#include <QQuickItem>
#include <QUrl>

#include <algorithm>

namespace quillory::app {
namespace {
// The tallest overlay open over the window of `context` (they live on its
// root item), 0 when none is.
qreal openSheetHeight(QQuickItem *context)
{
    // Overlays are children of the topmost item, so the walk climbs to it first.
    QQuickItem *root = context;
    while (root && root->parentItem())
        root = root->parentItem();
    qreal height = 0;
    if (root)
        for (QObject *child : root->children())
            if (child->inherits("QQuickPopup") && child->property("visible").toBool())
                height = std::max(height, child->property("height").toReal());
    return height;
}

QVariant optionOrNull(const QVariantMap &o, const QString &key)
{
    const QVariant v = o.value(key);
    // A missing or null option reaches the sheet as an explicit null, not an invalid value.
    return v.isValid() && !v.isNull() ? v : QVariant::fromValue(nullptr);
}

// What QML receives for an answer: null when there was none.
QVariant answerOrNull(const QVariant &answer)
{
    // Unlike optionOrNull, an answer that is a valid null variant passes through unchanged.
    return answer.isValid() ? answer : QVariant::fromValue(nullptr);
}

QCoro::Task<QVariant> openSheet(QQuickItem *context, Screen sheet, QVariantMap props)
{
    // The date picker gets no coverHeight. Any other sheet gets the tallest open overlay's height:
    // a form opened over a 600-pixel sheet gets 600.
    if (sheet != Screen::EventDatePicker)
        props.insert(QStringLiteral("coverHeight"), openSheetHeight(context));
    // Kept out of the co_await expression: GCC 12 mishandles literals there.
    const char *answerSignal = SIGNAL(finished(QVariant));
    const QVariant answer = co_await runPopup(context, screenUrl(sheet), props, answerSignal);
    co_return answerOrNull(answer);
}
} // namespace

QCoro::Task<QVariant> showEventForm(QQuickItem *context, QVariantMap options)
{
    // `event` and `prefill` become null when absent; `heard` becomes an empty string.
    return openSheet(context, Screen::EventForm,
        {{QStringLiteral("event"), optionOrNull(options, QStringLiteral("event"))},
            {QStringLiteral("heard"), options.value(QStringLiteral("heard")).toString()},
            {QStringLiteral("prefill"), optionOrNull(options, QStringLiteral("prefill"))}});
}

QCoro::Task<QVariant> showEventKindPicker(QQuickItem *context, QString kind)
{
    // An empty kind preselects "EVENT".
    return openSheet(context, Screen::EventKindPicker,
        {{QStringLiteral("current"), kind.isEmpty() ? QStringLiteral("EVENT") : kind}});
}

QCoro::Task<QVariant> showEventDatePicker(QQuickItem *context, QVariant day)
{
    // A null day starts the picker with empty text; any other value is converted to text.
    return openSheet(
        context, Screen::EventDatePicker, {{QStringLiteral("startDay"), day.isNull() ? QString() : day.toString()}});
}

QCoro::Task<QVariant> showSessionForm(QQuickItem *context, QVariantMap options)
{
    // A missing `create` reads as false.
    return openSheet(context, Screen::SessionForm,
        {{QStringLiteral("create"), options.value(QStringLiteral("create")).toBool()},
            {QStringLiteral("session"), optionOrNull(options, QStringLiteral("session"))}});
}

QCoro::Task<QVariant> openEventPage(QVariantMap map)
{
    // eventPageArgs accepts either `kind` or `eventKind`; its `id` is passed on under the name
    // `eventId`.
    const QVariantMap args = eventPageArgs(map);
    const QVariantMap props{{QStringLiteral("eventId"), args.value(QStringLiteral("id"))},
        {QStringLiteral("name"), args.value(QStringLiteral("name"))},
        {QStringLiteral("single"), args.value(QStringLiteral("single"))}};
    // Completes with the page's result when it is popped.
    const QVariant result = co_await navKey().push(screenUrl(Screen::EventDetail), props);
    co_return answerOrNull(result);
}

QVariant EventsEntry::searchScreen() const
{
    const QUrl url = screenUrl(Screen::Search);
    // The search URL is returned only when its file is present in the resources at ":" plus the
    // URL's path; otherwise it is null.
    if (!QFile::exists(QLatin1Char(':') + url.path()))
        return QVariant::fromValue(nullptr);
    return url;
}

QJSValue EventsEntry::showEventForm(QQuickItem *context, const QVariantMap &options)
{
    return settleJs(qjsEngine(this), app::showEventForm(context, options));
}

QJSValue EventsEntry::showEventKindPicker(QQuickItem *context, const QString &kind)
{
    return settleJs(qjsEngine(this), app::showEventKindPicker(context, kind));
}

QJSValue EventsEntry::showEventDatePicker(QQuickItem *context, const QVariant &day)
{
    return settleJs(qjsEngine(this), app::showEventDatePicker(context, day));
}

QJSValue EventsEntry::showSessionForm(QQuickItem *context, const QVariantMap &options)
{
    return settleJs(qjsEngine(this), app::showSessionForm(context, options));
}

QJSValue EventsEntry::openEvent(QQuickItem *, const QVariantMap &map)
{
    // The context is unused here, because the page goes through the navigator rather than over a
    // window.
    return settleJs(qjsEngine(this), openEventPage(map));
}

} // namespace quillory::app
