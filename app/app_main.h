#pragma once

#include <QCoroTask>
#include <QStringList>

class QQuickView;
class QQmlEngine;

namespace quillory::engine {
class BinaryMessenger;
}

namespace quillory::app {

// The host's main calls the first two before the QGuiApplication exists.

// With the program's arguments (without argv[0]): a `lumevro:` launch while
// an instance runs is handed to it and true returned; the caller then exits
// at once without opening a window.
bool handOffToRunningInstance(const QStringList &args);

// The desktop's own file chooser where it offers one.
void prepareDesktopDialogs();

// The client's own start-up: prepares the services, then loads the root view
// into `view`. `engine` is the view's QML engine; `messenger` reaches the
// host's channels. Returns at once; the steps run on the caller's event loop.
void appMain(QQuickView *view, QQmlEngine *engine, engine::BinaryMessenger *messenger);

// The end of the desktop session (SIGTERM, logout) for the window App runs
// in: stops a recording as a close of the window does, without asking, and
// then quits; quits at once when App is not running there.
void endSession(QQuickView *view);

// The start-up steps themselves, completing once the root view is loading
// (tests await it).
QCoro::Task<void> startUp(QQuickView *view, QQmlEngine *engine);

// Forces the library to be linked (Debian links with --as-needed) and
// makes its QML module importable in `engine`. Safe to call more than once.
void initAppLibrary(QQmlEngine *engine = nullptr);

} // namespace quillory::app
