// The QML singletons of the services: each serves the one the root owns, so
// QML and C++ see the same object.
#include "api.h"
#include "app_services.h"
#include "applock.h"
#include "core/qml_singleton.h"
#include "desktop_window.h"
#include "files_intent.h"
#include "i18n.h"
#include "navigation.h"
#include "push.h"
#include "theme.h"
#include "toast_queue.h"

namespace quillory::app {

// Each create ignores both engines and hands QML the object services() returns, so every engine
// and all C++ code share one instance.
Api *Api::create(QQmlEngine *, QJSEngine *)
{
    return servedSingleton(services().api());
}

DesktopWindow *DesktopWindow::create(QQmlEngine *, QJSEngine *)
{
    return servedSingleton(services().desktopWindow());
}

FilesIntent *FilesIntent::create(QQmlEngine *, QJSEngine *)
{
    return servedSingleton(services().filesIntent());
}

I18n *I18n::create(QQmlEngine *, QJSEngine *)
{
    return servedSingleton(services().i18n());
}

Navigator *Navigator::create(QQmlEngine *, QJSEngine *)
{
    return servedSingleton(services().navigator());
}

Theme *Theme::create(QQmlEngine *, QJSEngine *)
{
    return servedSingleton(services().theme());
}

ToastQueue *ToastQueue::create(QQmlEngine *, QJSEngine *)
{
    return servedSingleton(services().toasts());
}

// AppLock and Push are served the same way, so a lock or push state changed from C++ is what QML
// sees.
AppLock *AppLock::create(QQmlEngine *, QJSEngine *)
{
    return servedSingleton(services().appLock());
}

Push *Push::create(QQmlEngine *, QJSEngine *)
{
    return servedSingleton(services().push());
}

} // namespace quillory::app
