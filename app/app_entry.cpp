// The entry points the host calls besides appMain, so that the host needs
// no header of App but app_main.h.
#include "app_main.h"

#include "desktop_dialogs.h"
#include "quit_guard.h"
#include "web_auth_socket.h"

#include <QGuiApplication>
#include <QQuickView>

namespace quillory::app {

bool handOffToRunningInstance(const QStringList &args)
{
    return forwardToRunningInstance(args);
}

void prepareDesktopDialogs()
{
    preferDesktopDialogs();
}

void endSession(QQuickView *view)
{
    if (auto *guard = view ? view->findChild<QuitGuard *>() : nullptr)
        guard->terminate();
    else
        QGuiApplication::quit();
}

} // namespace quillory::app
