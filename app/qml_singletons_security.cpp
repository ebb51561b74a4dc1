// The QML singletons of app/security over the root's services.
#include "app_services.h"
#include "applock.h"
#include "core/qml_singleton.h"
#include "push.h"

namespace quillory::app {

AppLock *AppLock::create(QQmlEngine *, QJSEngine *)
{
    return servedSingleton(services().appLock());
}

Push *Push::create(QQmlEngine *, QJSEngine *)
{
    return servedSingleton(services().push());
}

} // namespace quillory::app
