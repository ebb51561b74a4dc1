#pragma once

class QQuickView;
class QQmlEngine;

namespace quillory::engine {
class BinaryMessenger;
}

namespace quillory::app {

// The client's own start-up: prepares the services, then loads the root view
// into `view`. `engine` is the view's QML engine; `messenger` reaches the
// host's channels. Returns once the root view is loading; the caller runs
// the event loop.
void appMain(QQuickView *view, QQmlEngine *engine, engine::BinaryMessenger *messenger);

// Forces the library to be linked (Debian links with --as-needed) and
// makes its QML module importable in `engine`. Safe to call more than once.
void initAppLibrary(QQmlEngine *engine = nullptr);

} // namespace quillory::app
