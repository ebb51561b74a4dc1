// The QML singletons of the core classes: each serves the one the services
// own, so QML and C++ see the same object.
#include "api.h"
#include "app_services.h"
#include "core/qml_singleton.h"
#include "desktop_window.h"
#include "files_intent.h"
#include "i18n.h"
#include "navigation.h"

namespace quillory::app {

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

} // namespace quillory::app
