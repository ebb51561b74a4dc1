// The QML singletons of app/ui, served from the current services.
#include "app_services.h"
#include "core/qml_singleton.h"
#include "theme.h"
#include "toast_queue.h"

namespace quillory::app {

Theme *Theme::create(QQmlEngine *, QJSEngine *)
{
    return servedSingleton(services().theme());
}

ToastQueue *ToastQueue::create(QQmlEngine *, QJSEngine *)
{
    return servedSingleton(services().toasts());
}

} // namespace quillory::app
