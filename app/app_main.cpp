#include "app_main.h"

#include "api.h"
#include "app_lifecycle.h"
#include "app_log.h"
#include "app_services.h"
#include "applock.h"
#include "chunk_queue.h"
#include "clock.h"
#include "desktop_audio.h"
#include "desktop_window.h"
#include "i18n.h"
#include "live_recorder.h"
#include "navigation.h"
#include "onboarding.h"
#include "platform_info.h"
#include "push.h"
#include "queue_notices.h"
#include "quit_guard.h"
#include "root_view.h"
#include "secure_window.h"
#include "web_auth.h"

#include <QCoreApplication>
#include <QCoroQml>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QUrl>

namespace quillory::app {

void initAppLibrary(QQmlEngine *engine)
{
    static bool registered = false;
    if (!registered) {
        // QML can then take the coroutines' QmlTask results (`.then(...)`).
        QCoro::Qml::registerTypes();
        // The screens and the theme are made for the Material controls and
        // import them by name (qmlcachegen compiles no binding on a control
        // behind the style-choosing QtQuick.Controls import); this style
        // serves QML that still imports QtQuick.Controls. An explicit
        // QT_QUICK_CONTROLS_STYLE still wins there.
        if (qEnvironmentVariableIsEmpty("QT_QUICK_CONTROLS_STYLE"))
            QQuickStyle::setStyle(QStringLiteral("Material"));
        registered = true;
    }
    if (engine && !engine->importPathList().contains(QStringLiteral("qrc:/qt/qml")))
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    // The dialogs of this engine leave the mini bar first.
    if (engine && AppServices::installed())
        services().desktopWindow().serveTo(engine);
}

namespace {
void loadRootView(QQuickView *view)
{
    if (!view->source().isEmpty())
        return;
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    view->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Quillory/RootView.qml")));
    if (view->status() == QQuickView::Error)
        qCCritical(lcStart) << "the root view failed to load:" << view->errors();
}

// The root view is built while the keyring is read; its first screen is
// chosen once the sign-in is known.
void showFirstScreen(QQuickView *view)
{
    loadRootView(view);
    if (QQuickItem *root = view->rootObject())
        if (auto *state = root->findChild<RootViewState *>())
            state->chooseFirstPage();
}
} // namespace

QCoro::Task<void> startUp(QQuickView *view, QQmlEngine *engine)
{
    initAppLibrary(engine);
    // The keyring answers while the steps below and the root view's loading
    // run; nothing before the first screen's choice depends on it.
    QCoro::Task<void> restored = services().api().restore();
    // QLocale carries every language's date formats: only the interface
    // language and its table need loading.
    services().i18n().setEngine(engine);
    co_await services().i18n().init();
    // X-Timezone; the default zone stays when the system has none.
    services().api().readDeviceTimeZone();
    services().desktopWindow().setWindow(view);
    if (auto *lifecycle = qobject_cast<QtAppLifecycle *>(&services().lifecycle()))
        lifecycle->setWindow(view);
    co_await services().desktopWindow().init();
    loadRootView(view);
    // The likely first screen is compiled on the QML loader thread
    // meanwhile; the choice itself still waits for the keyring.
    const QUrl likely = screenUrl(firstScreen(isOnboarded(), services().api().keptSignInLikely()));
    const QQmlComponent warm(engine, likely, QQmlComponent::Asynchronous);
    co_await restored;
    // After the restore: the lock drops a PIN when no token came back.
    co_await services().appLock().init(services().api().signedIn(), &services().lifecycle());
    // Push messaging exists on phone builds only.
    if (isMobile())
        co_await services().push().init(&navKey());
    setStartOnboarded(isOnboarded());
    // The user record is refreshed in the background; a 401 there signs out
    // through the root view's handler, any other failure only reaches the log.
    if (services().api().signedIn()) {
        [](QString token) -> QCoro::Task<void> {
            try {
                co_await services().api().useToken(token);
            } catch (const std::exception &e) {
                qCInfo(lcStart) << "refreshing the user failed:" << e.what();
            } catch (...) {
                qCInfo(lcStart) << "refreshing the user failed";
            }
        }(services().api().token());
    }
    showFirstScreen(view);
}

void appMain(QQuickView *view, QQmlEngine *engine, engine::BinaryMessenger *messenger)
{
    // Kept for the whole process: the QML engine and the last timers still
    // reach the services while the window closes.
    new AppServices(AppServices::production());
    initAppLibrary(engine);
    // Callbacks of the browser sign-in reach this instance from now on.
    services().webAuth().listen();
    // The capture channel's host end lives behind this messenger.
    services().desktopAudio().useMessenger(messenger);
    services().secureWindow().setMessenger(messenger);
    // Chunks of earlier runs are sent once their user is signed in again;
    // a close of the window during a recording asks first.
    ChunkQueue &queue = services().chunkQueue();
    followSignIn(queue, services().api());
    toastGivenUpChunks(queue, services().toasts(), services().i18n());
    new QuitGuard(queue, services().api(), services().clock(), services().i18n(), view);
    [](QQuickView *v, QQmlEngine *e) -> QCoro::Task<void> {
        try {
            co_await startUp(v, e);
        } catch (const std::exception &error) {
            qCCritical(lcStart) << "start-up failed:" << error.what();
        } catch (...) {
            qCCritical(lcStart) << "start-up failed";
        }
        // Whatever failed, the user still gets a window to work with.
        showFirstScreen(v);
    }(view, engine);
}

} // namespace quillory::app
