/*
 * Runs QML popups as coroutines. runPopup awaits DesktopWindow::leaveMiniForDialog, loads the
 * component and creates it under the window's root item, then waits for its answer signal or its
 * destruction. confirmDialog and showSheetPicker fill the popup's initial properties and turn the
 * answer into a bool or an optional choice. pickUiLang builds the language options from I18n and
 * applies the pick. Each path that cannot show a popup yields an invalid QVariant, which the
 * callers read as false or as no choice.
 */
#include "dialogs.h"

#include "app_log.h"
#include "color_roles.h"
#include "core/desktop_window.h"
#include "i18n.h"
#include "screen_urls.h"

#include <QCoroSignal>
#include <QLoggingCategory>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

namespace quillory::app {
namespace {

// Receives the popup's closedWith(var) and ends the wait; also ends it when
// the popup vanishes without answering (its window closed).
class CloseWaiter : public QObject {
    Q_OBJECT
public:
    // Stays invalid when the popup is destroyed without answering.
    QVariant value;
    // Only the first of done() or gone() counts, so an answer followed by the popup's destruction
    // keeps the answer.
    bool answered = false;
public slots:
    void done(const QVariant &v)
    {
        if (answered)
            return;
        answered = true;
        value = v;
        emit finished();
    }
    void gone()
    {
        if (answered)
            return;
        answered = true;
        emit finished();
    }
signals:
    void finished();
};

// Climbs parentItem links to the topmost item, so the popup covers the whole window rather than
// the calling control. A null context gives null.
QQuickItem *windowRoot(QQuickItem *context)
{
    QQuickItem *item = context;
    while (item && item->parentItem())
        item = item->parentItem();
    return item;
}

} // namespace

QCoro::Task<QVariant> runPopup(QQuickItem *contextArg, QUrl url, QVariantMap props, const char *answerSignal)
{
    // The context may be destroyed during the await below; the guard turns that into null, which
    // the engine and parent check then catches.
    const QPointer<QQuickItem> guard(contextArg);
    auto leaving = DesktopWindow::leaveMiniForDialog(contextArg);
    co_await std::move(leaving);
    QQuickItem *context = guard.data();
    QQmlEngine *engine = context ? qmlEngine(context) : nullptr;
    QQuickItem *parent = windowRoot(context);
    if (!engine || !parent) {
        qCWarning(lcUi) << "dialog without a QML context:" << url;
        co_return QVariant();
    }
    QQmlComponent component(engine, url);
    // A component can still be loading, for example from a network URL, so one statusChanged is
    // awaited before readiness is checked.
    if (component.isLoading())
        co_await qCoro(&component, &QQmlComponent::statusChanged);
    if (!component.isReady()) {
        qCWarning(lcUi) << "dialog failed to load:" << component.errorString();
        co_return QVariant();
    }
    // Given at creation, so parent and dark are in place before the popup's bindings first run;
    // these two keys replace any the caller passed.
    props.insert(QStringLiteral("parent"), QVariant::fromValue<QObject *>(parent));
    props.insert(QStringLiteral("dark"), C::darkInQml(context));
    QObject *popup
        = component.createWithInitialProperties(props, qmlContext(parent) ? qmlContext(parent) : engine->rootContext());
    if (!popup) {
        qCWarning(lcUi) << "dialog failed to load:" << component.errorString();
        co_return QVariant();
    }
    // Handed to JavaScript ownership and parented to the window root; if the root goes, the
    // popup's destruction reaches gone() and ends the wait.
    QQmlEngine::setObjectOwnership(popup, QQmlEngine::JavaScriptOwnership);
    popup->setParent(parent);
    auto waiter = std::make_unique<CloseWaiter>();
    // Connected by string because answerSignal comes as a SIGNAL() string; it must carry one
    // QVariant to match done(QVariant).
    QObject::connect(popup, answerSignal, waiter.get(), SLOT(done(QVariant)));
    QObject::connect(popup, &QObject::destroyed, waiter.get(), &CloseWaiter::gone);
    QMetaObject::invokeMethod(popup, "open");
    // open() may answer or destroy the popup at once; awaiting then would never wake, so the flag
    // is checked first.
    if (!waiter->answered)
        co_await qCoro(waiter.get(), &CloseWaiter::finished);
    // The waiter is freed when the coroutine ends, and its connections go with it.
    co_return waiter->value;
}
namespace {
// Opens ui/<file> over the window of `context` and waits for its answer.
QCoro::Task<QVariant> runKitPopup(QQuickItem *context, const QString &file, QVariantMap props)
{
    return runPopup(context, componentUrl(file), std::move(props), SIGNAL(closedWith(QVariant)));
}
} // namespace

QCoro::Task<bool> confirmDialog(QQuickItem *context, QString confirmLabel, QString title, QString text, bool danger)
{
    QVariantMap props;
    props.insert(QStringLiteral("confirmLabel"), confirmLabel);
    props.insert(QStringLiteral("title"), title);
    props.insert(QStringLiteral("text"), text);
    props.insert(QStringLiteral("danger"), danger);
    const QVariant v = co_await runKitPopup(context, QStringLiteral("ConfirmDialog.qml"), props);
    // An invalid QVariant, from an unanswered or failed popup, becomes false.
    co_return v.toBool();
}

QCoro::Task<std::optional<QVariant>> showSheetPicker(
    QQuickItem *context, QVariantList options, QString title, std::optional<QVariant> current)
{
    QVariantMap props;
    props.insert(QStringLiteral("options"), options);
    props.insert(QStringLiteral("title"), title);
    props.insert(QStringLiteral("hasCurrent"), current.has_value());
    if (current)
        props.insert(QStringLiteral("current"), *current);
    const QVariant v = co_await runKitPopup(context, QStringLiteral("SheetPicker.qml"), props);
    QVariant picked = v;
    // The answer may come as a JS object wrapped in QJSValue; it is turned into a plain map before
    // chosen and value are read.
    if (picked.canConvert<QJSValue>())
        picked = picked.value<QJSValue>().toVariant();
    const QVariantMap map = picked.toMap();
    // A missing or false chosen means no pick, even when value is set.
    if (!map.value(QStringLiteral("chosen")).toBool())
        co_return std::nullopt;
    co_return map.value(QStringLiteral("value"));
}

QCoro::Task<void> pickUiLang(I18n &i18n, QQuickItem *context)
{
    QVariantList options;
    for (const QString &code : I18n::supported()) {
        const QString key = QStringLiteral("ui_") + code;
        // Each option is a {code, label} pair whose label comes from the key "ui_<code>", e.g.
        // {"de", t("ui_de")}.
        options << QVariant(QVariantList{code, i18n.t(key)});
    }
    const QString title = i18n.t(QStringLiteral("app_language"));
    const auto picked = co_await showSheetPicker(context, options, title, QVariant(i18n.lang()));
    // setLang ignores the language already in use and unsupported codes.
    if (picked)
        co_await i18n.setLang(picked->toString());
}

} // namespace quillory::app

#include "dialogs.moc"
