/*
 * Drives the host window through a shared WindowBackend, the Qt one or an injected one. init() and
 * the mini switches lead into lock(), which fixes the window to one size; enterMini() and
 * exitMini() flip m_mini before any window call and emit miniChanged after the last.
 * leaveMiniForDialog() wraps exitMini(), logs its std::exception failures and raises the window;
 * the static overload finds the instance through a property that serveTo() stores on the QML
 * engine.
 */
#include "desktop_window.h"

#include "app_log.h"
#include "platform_info.h"
#include "qt_window_backend.h"

#include <QLoggingCategory>
#include <QQuickItem>

namespace quillory::app {

DesktopWindow::DesktopWindow(QObject *parent)
    : QObject(parent)
{
}

DesktopWindow::~DesktopWindow() = default;

void DesktopWindow::setWindow(QWindow *window)
{
    // A null window drops the backend; later calls then skip all window work.
    m_backend = window ? std::make_shared<QtWindowBackend>(window) : nullptr;
}

void DesktopWindow::setBackend(std::shared_ptr<WindowBackend> backend)
{
    m_backend = std::move(backend);
}

void DesktopWindow::reset()
{
    // miniChanged fires only when the window was mini.
    const bool was = m_mini;
    m_backend.reset();
    m_mini = false;
    if (was)
        emit m_notifier.miniChanged();
}

QCoro::Task<void> DesktopWindow::lock(QSize size)
{
    // Hold the backend: a reset() while this runs must not free it under us.
    const std::shared_ptr<WindowBackend> w = m_backend;
    if (!w)
        co_return;
    // The fixed size wherever it fits; on a smaller screen as much as the
    // work area holds, so that the title bar and the tab bar stay on screen.
    const QSize room = w->room();
    // On a work area of 1280 x 800 the normal 480 x 892 becomes 480 x 800.
    if (room.isValid())
        size = size.boundedTo(room);
    // Wide bounds first, so the previous fixed size does not hold back setSize; then min and max
    // are pinned to the new size.
    w->setResizable(true);
    w->setMinimumSize(QSize(100, 60));
    w->setMaximumSize(QSize(10000, 10000));
    w->setSize(size);
    w->setMinimumSize(size);
    w->setMaximumSize(size);
    w->setResizable(false);
}

QCoro::Task<void> DesktopWindow::init()
{
    const std::shared_ptr<WindowBackend> w = m_backend;
    // Unlike the mini switches, init needs a backend.
    if (!isDesktop() || !w)
        co_return;
    w->ensureReady();
    w->setMaximizable(false);
    co_await lock(kNormal);
    w->center();
}

QCoro::Task<void> DesktopWindow::enterMini()
{
    const std::shared_ptr<WindowBackend> w = m_backend;
    if (!isDesktop() || m_mini)
        co_return;
    // Set before the first co_await, so an overlapping enterMini returns at the check above.
    m_mini = true;
    if (w) {
        w->setTitleBarHidden(true);
        co_await lock(kMini);
        w->setAlwaysOnTop(true);
        w->setOnAllWorkspaces(true);
        w->alignTopRight();
    }
    emit m_notifier.miniChanged();
}

QCoro::Task<void> DesktopWindow::exitMini()
{
    const std::shared_ptr<WindowBackend> w = m_backend;
    if (!isDesktop() || !m_mini)
        co_return;
    m_mini = false;
    if (w) {
        w->setAlwaysOnTop(false);
        w->setOnAllWorkspaces(false);
        w->setTitleBarHidden(false);
        co_await lock(kNormal);
        w->center();
    }
    emit m_notifier.miniChanged();
}

QCoro::Task<void> DesktopWindow::leaveMiniForDialog()
{
    if (!m_mini)
        co_return;
    // Taken before awaiting, so activate() reaches this backend even if it was replaced meanwhile.
    const std::shared_ptr<WindowBackend> w = m_backend;
    try {
        auto leaving = exitMini();
        co_await std::move(leaving);
    } catch (const std::exception &e) {
        qCWarning(lcUi) << "the window refused to leave the mini bar:" << e.what();
    }
    if (w)
        w->activate();
}

namespace {
const char *const kEngineProperty = "quilloryDesktopWindow";
} // namespace

void DesktopWindow::serveTo(QQmlEngine *engine)
{
    // Stored as a QPointer: a destroyed window reads back as null.
    engine->setProperty(kEngineProperty, QVariant::fromValue(QPointer<DesktopWindow>(this)));
}

QCoro::Task<void> DesktopWindow::leaveMiniForDialog(QQuickItem *context)
{
    // An item without a QML engine gives nullptr, and nothing is done.
    QQmlEngine *engine = context ? qmlEngine(context) : nullptr;
    if (!engine)
        co_return;
    const QPointer<DesktopWindow> window = engine->property(kEngineProperty).value<QPointer<DesktopWindow>>();
    if (!window)
        co_return;
    auto leaving = window->leaveMiniForDialog();
    co_await std::move(leaving);
}

} // namespace quillory::app
