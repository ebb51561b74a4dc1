/*
 * Backs the app-lock sheet and the settings row that opens it. The sheet state mirrors AppLock:
 * each AppLock change is re-emitted as changed, load() fills in whether biometrics are available,
 * and setBio and pickAuto forward to AppLock. openAppLock runs the PIN flows as pages pushed on
 * the navigator and reopens the sheet as a popup in a loop.
 */
#include "app_lock_sheet_state.h"

#include "app_log.h"
#include "app_services.h"
#include "applock.h"
#include "dialogs.h"
#include "i18n.h"
#include "navigation.h"
#include "pin_flow_state.h"
#include "pin_texts.h"
#include "shorthands.h"
#include "toast_queue.h"

#include <QLoggingCategory>
#include <QPointer>

namespace quillory::app {
namespace {
const QUrl kFlowUrl(QStringLiteral("qrc:/qt/qml/Quillory/screens/pin/PinFlowScreen.qml"));
const QUrl kSheetUrl(QStringLiteral("qrc:/qt/qml/Quillory/screens/pin/AppLockSheet.qml"));

// Pushes the PIN flow page in the given mode and waits for its result, which counts as done only
// when it converts to true.
QCoro::Task<bool> pushFlow(Navigator &nav, PinFlowScreenState::PinMode mode)
{
    QVariantMap props;
    props.insert(QStringLiteral("mode"), int(mode));
    const QVariant result = co_await nav.push(kFlowUrl, props);
    co_return result.toBool();
}
} // namespace

AppLockSheetState::AppLockSheetState(QObject *parent)
    : AppLockSheetState(services(), parent)
{
}

AppLockSheetState::AppLockSheetState(AppServices &services, QObject *parent)
    : QObject(parent)
    , m_lock(services.appLock())
{
    // Every property reads through to AppLock, so this one relay keeps the sheet's bindings
    // current.
    connect(&m_lock, &AppLock::changed, this, &AppLockSheetState::changed);
}

bool AppLockSheetState::bioEnabled() const
{
    return m_lock.bioEnabled();
}

int AppLockSheetState::autoLockMinutes() const
{
    return m_lock.autoLockMinutes();
}

QString AppLockSheetState::autoLabel() const
{
    return autoLockLabel(autoLockMinutes());
}

QCoro::QmlTask AppLockSheetState::load()
{
    return loadTask();
}

QCoro::Task<void> AppLockSheetState::loadTask()
{
    // The availability query can finish after the sheet is gone; the guard leaves a destroyed
    // object untouched.
    QPointer<AppLockSheetState> self(this);
    const bool available = co_await m_lock.bioAvailable();
    if (!self)
        co_return;
    m_bioKnown = true;
    m_bioAvailable = available;
    emit changed();
}

QCoro::QmlTask AppLockSheetState::setBio(bool on)
{
    // The lock, the guard and the value are parameters rather than captures, because captures live
    // in the temporary lambda, which is gone once this statement ends, while parameters are kept
    // in the coroutine frame.
    return [](AppLock &lock, QPointer<AppLockSheetState> self, bool value) -> QCoro::Task<void> {
        try {
            co_await lock.setBio(value);
        } catch (const std::exception &e) {
            qCWarning(lcLock) << "switching biometrics failed:" << e.what();
        }
        // Redraw either way: a refused prompt puts the switch back.
        if (self)
            emit self->changed();
    }(m_lock, this, on);
}

QCoro::QmlTask AppLockSheetState::pickAuto(QQuickItem *context)
{
    return pickAutoTask(context);
}

QCoro::Task<void> AppLockSheetState::pickAutoTask(QQuickItem *context)
{
    QVariantList options;
    // Each option is a pair [minutes, label], for example [5, the five-minute label]; the current
    // delay goes to the picker with them.
    for (int minutes : autoLockChoices())
        options << QVariant(QVariantList{minutes, autoLockLabel(minutes)});
    const auto picked = co_await showSheetPicker(
        context, options, app::tr(QStringLiteral("app_lock_auto")), QVariant(m_lock.autoLockMinutes()));
    if (picked)
        co_await m_lock.setAutolock(picked->toInt());
}

QCoro::Task<bool> openAppLock(AppLock &lock, Navigator &nav, QQuickItem *context)
{
    if (!lock.hasPin()) {
        const bool set = co_await pushFlow(nav, PinFlowScreenState::Setup);
        if (set)
            toast(tr(QStringLiteral("pin_set_done")));
        co_return set;
    }
    QPointer<QQuickItem> where(context);
    // Each round reopens the sheet. The loop ends when the sheet returns anything other than
    // change or off, when switching off succeeded, when the context item was destroyed during a
    // flow, or when no PIN is left.
    for (;;) {
        const QVariant action = co_await runPopup(where, kSheetUrl, {}, SIGNAL(closedWith(QVariant)));
        const QString flow = action.toString();
        if (flow == QLatin1String("change")) {
            const bool changed = co_await pushFlow(nav, PinFlowScreenState::Change);
            if (changed)
                toast(tr(QStringLiteral("saved")));
        } else if (flow == QLatin1String("off")) {
            const bool off = co_await pushFlow(nav, PinFlowScreenState::Off);
            if (off)
                break;
        } else {
            break;
        }
        if (!where || !lock.hasPin())
            break;
    }
    co_return true;
}

QCoro::QmlTask AppLockEntry::open(QQuickItem *context)
{
    return openAppLock(services().appLock(), services().navigator(), context);
}

} // namespace quillory::app
