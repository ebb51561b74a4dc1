#include "qt_window_backend.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

#ifdef QUILLORY_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace quillory::app {
namespace {
bool isX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

#ifdef QUILLORY_HAVE_XCB
// EWMH: ask the window manager to move the window to desktop `desktop`
// (0xFFFFFFFF = all desktops), and set the property for unmapped windows.
void setWmDesktop(QWindow *window, quint32 desktop)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *conn = x11 ? x11->connection() : nullptr;
    if (!conn)
        return;
    const char name[] = "_NET_WM_DESKTOP";
    xcb_intern_atom_reply_t *atom
        = xcb_intern_atom_reply(conn, xcb_intern_atom(conn, 0, sizeof(name) - 1, name), nullptr);
    if (!atom)
        return;
    const xcb_window_t id = xcb_window_t(window->winId());
    xcb_change_property(conn, XCB_PROP_MODE_REPLACE, id, atom->atom, XCB_ATOM_CARDINAL, 32, 1, &desktop);
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(conn)).data;
    if (screen) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = id;
        event.type = atom->atom;
        event.data.data32[0] = desktop;
        event.data.data32[1] = 1; // source: a normal application
        xcb_send_event(conn, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
            reinterpret_cast<const char *>(&event));
    }
    xcb_flush(conn);
    free(atom);
}
#endif
} // namespace

void QtWindowBackend::ensureReady()
{
    if (m_window && !m_window->handle())
        m_window->create();
}

void QtWindowBackend::setFlag(Qt::WindowType flag, bool on)
{
    if (!m_window || m_window->flags().testFlag(flag) == on)
        return;
    // Changing flags re-creates the native window, which hides it.
    const bool shown = m_window->isVisible();
    m_window->setFlag(flag, on);
    if (shown)
        m_window->show();
}

void QtWindowBackend::setMaximizable(bool on)
{
    if (!m_window)
        return;
    setFlag(Qt::CustomizeWindowHint, true);
    m_window->setFlags(
        m_window->flags() | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setFlag(Qt::WindowMaximizeButtonHint, on);
}

void QtWindowBackend::activate()
{
    if (!m_window)
        return;
    m_window->raise();
    m_window->requestActivate();
}

void QtWindowBackend::setResizable(bool)
{
    // Qt has no resizable flag: equal minimum and maximum sizes (set by the
    // caller) are what window managers honour.
}

void QtWindowBackend::setMinimumSize(QSize size)
{
    if (m_window)
        m_window->setMinimumSize(size);
}

void QtWindowBackend::setMaximumSize(QSize size)
{
    if (m_window)
        m_window->setMaximumSize(size);
}

void QtWindowBackend::setSize(QSize size)
{
    if (m_window)
        m_window->resize(size);
}

QMargins QtWindowBackend::frameMargins() const
{
    const QMargins known = m_window->frameMargins();
    if (!known.isNull() || m_window->flags().testFlag(Qt::FramelessWindowHint) || !isX11())
        return known;
    // An X11 window manager reports its frame only once it has framed the
    // window, after our first placement: count a usual title bar until then.
    return QMargins(0, 32, 0, 0);
}

QSize QtWindowBackend::room() const
{
    QScreen *screen = m_window ? m_window->screen() : nullptr;
    if (!screen)
        return {};
    return screen->availableGeometry().size().shrunkBy(frameMargins());
}

template <typename Place> void QtWindowBackend::placeFrame(Place place)
{
    QScreen *screen = m_window ? m_window->screen() : nullptr;
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    QRect frame(QPoint(), m_window->size().grownBy(frameMargins()));
    place(frame, area);
    // Never above or left of the work area: the title bar stays reachable.
    frame.moveRight(std::min(frame.right(), area.right()));
    frame.moveBottom(std::min(frame.bottom(), area.bottom()));
    frame.moveLeft(std::max(frame.left(), area.left()));
    frame.moveTop(std::max(frame.top(), area.top()));
    m_window->setFramePosition(frame.topLeft()); // ignored on Wayland
}

void QtWindowBackend::center()
{
    placeFrame([](QRect &frame, const QRect &area) { frame.moveCenter(area.center()); });
}

void QtWindowBackend::setTitleBarHidden(bool hidden)
{
    setFlag(Qt::FramelessWindowHint, hidden);
}

void QtWindowBackend::setAlwaysOnTop(bool on)
{
    setFlag(Qt::WindowStaysOnTopHint, on);
}

void QtWindowBackend::setOnAllWorkspaces(bool on)
{
#ifdef QUILLORY_HAVE_XCB
    if (m_window && isX11() && m_window->handle())
        setWmDesktop(m_window, on ? 0xFFFFFFFFu : 0u);
#else
    Q_UNUSED(on);
#endif
}

void QtWindowBackend::alignTopRight()
{
    placeFrame([](QRect &frame, const QRect &area) { frame.moveTopRight(area.topRight()); });
}

} // namespace quillory::app
