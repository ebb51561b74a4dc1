#pragma once

#include <QCoroTask>

class QQuickView;
class QQmlEngine;

namespace quillory::engine {
class BinaryMessenger;
}

namespace quillory::app {

// The client's own start-up: prepares the services, then loads the root view
// into `view`. `engine` is the view's QML engine; `messenger` reaches the
// host's channels. Returns at once; the steps run on the caller's event loop.
void appMain(QQuickView *view, QQmlEngine *engine, engine::BinaryMessenger *messenger);

// The start-up steps themselves, completing once the root view is loading
// (tests await it).
QCoro::Task<void> startUp(QQuickView *view, QQmlEngine *engine);

// Forces the library to be linked (Debian links with --as-needed) and
// makes its QML module importable in `engine`. Safe to call more than once.
void initAppLibrary(QQmlEngine *engine = nullptr);

} // namespace quillory::app
