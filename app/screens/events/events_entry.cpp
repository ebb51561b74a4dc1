#include "events_entry.h"

#include "dialogs.h"
#include "event_kinds.h"
#include "js_promise.h"
#include "navigation.h"

#include <QFile>
#include <QQuickItem>
#include <QUrl>

#include <algorithm>

namespace quillory::app {
namespace {
const QString kBase = QStringLiteral("qrc:/qt/qml/Quillory/screens/");

// The tallest overlay open over the window of `context` (they live on its
// root item), 0 when none is.
qreal openSheetHeight(QQuickItem *context)
{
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
    return v.isValid() && !v.isNull() ? v : QVariant::fromValue(nullptr);
}
} // namespace

QVariant EventsEntry::searchScreen() const
{
    if (!QFile::exists(QStringLiteral(":/qt/qml/Quillory/screens/search/SearchScreen.qml")))
        return QVariant::fromValue(nullptr);
    return QUrl(kBase + QStringLiteral("search/SearchScreen.qml"));
}

QJSValue EventsEntry::promise(const QJSValue &task)
{
    QJSEngine *engine = qjsEngine(this);
    if (!engine)
        return {};
    QJSValue wrap = engine->evaluate(
        QStringLiteral("(function (task) { return new Promise(function (resolve) {"
                       " if (task && typeof task.then === 'function') task.then(function (v) { resolve(v) });"
                       " else resolve(task) }) })"));
    return wrap.call({task});
}

QJSValue EventsEntry::openSheet(QQuickItem *context, const QString &file, QVariantMap props)
{
    QJSEngine *engine = qjsEngine(this);
    if (!engine)
        return {};
    if (file != QLatin1String("EventDatePicker.qml"))
        props.insert(QStringLiteral("coverHeight"), openSheetHeight(context));
    const JsDeferred d = makeJsDeferred(engine);
    settleJs(QPointer<QJSEngine>(engine), d.resolve,
        runPopup(context, QUrl(kBase + QStringLiteral("events/") + file), props, SIGNAL(finished(QVariant))),
        [](QJSEngine *e, const QVariant &v) {
            return v.isValid() ? e->toScriptValue(v) : QJSValue(QJSValue::NullValue);
        });
    return d.promise;
}

QJSValue EventsEntry::showEventForm(QQuickItem *context, const QVariantMap &options)
{
    return openSheet(context, QStringLiteral("EventFormSheet.qml"),
        {{QStringLiteral("event"), optionOrNull(options, QStringLiteral("event"))},
            {QStringLiteral("heard"), options.value(QStringLiteral("heard")).toString()},
            {QStringLiteral("prefill"), optionOrNull(options, QStringLiteral("prefill"))}});
}

QJSValue EventsEntry::showEventKindPicker(QQuickItem *context, const QString &kind)
{
    return openSheet(context, QStringLiteral("EventKindPicker.qml"),
        {{QStringLiteral("current"), kind.isEmpty() ? QStringLiteral("EVENT") : kind}});
}

QJSValue EventsEntry::showEventDatePicker(QQuickItem *context, const QVariant &day)
{
    return openSheet(context, QStringLiteral("EventDatePicker.qml"),
        {{QStringLiteral("startDay"), day.isNull() ? QString() : day.toString()}});
}

QJSValue EventsEntry::showSessionForm(QQuickItem *context, const QVariantMap &options)
{
    return openSheet(context, QStringLiteral("SessionFormSheet.qml"),
        {{QStringLiteral("create"), options.value(QStringLiteral("create")).toBool()},
            {QStringLiteral("session"), optionOrNull(options, QStringLiteral("session"))}});
}

QJSValue EventsEntry::openEvent(QQuickItem *, const QVariantMap &map)
{
    QJSEngine *engine = qjsEngine(this);
    if (!engine)
        return {};
    const QVariantMap args = eventPageArgs(map);
    const JsDeferred d = makeJsDeferred(engine);
    settleJs(QPointer<QJSEngine>(engine), d.resolve,
        Navigator::i().push(QUrl(kBase + QStringLiteral("event_detail/EventDetailScreen.qml")),
            {{QStringLiteral("eventId"), args.value(QStringLiteral("id"))},
                {QStringLiteral("name"), args.value(QStringLiteral("name"))},
                {QStringLiteral("single"), args.value(QStringLiteral("single"))}}),
        [](QJSEngine *e, const QVariant &v) {
            return v.isValid() ? e->toScriptValue(v) : QJSValue(QJSValue::NullValue);
        });
    return d.promise;
}

} // namespace quillory::app
