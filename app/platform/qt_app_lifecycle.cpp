/*
 * Derives paused or resumed from Qt's application state and the attached window's visibility.
 * update() recomputes both on every change and emits stateChanged only when the result flips.
 */
#include "app_lifecycle.h"

#include <QGuiApplication>

namespace quillory::app {

QtAppLifecycle::QtAppLifecycle(QObject *parent)
    : AppLifecycle(parent)
{
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &QtAppLifecycle::update);
}

void QtAppLifecycle::setWindow(QWindow *window)
{
    disconnect(m_visibility);
    m_window = window;
    // Attaching a window starts fresh: not yet shown and not paused.
    m_wasShown = false;
    m_paused = false;
    if (m_window)
        m_visibility = connect(m_window, &QWindow::visibilityChanged, this, &QtAppLifecycle::update);
    update();
}

void QtAppLifecycle::update()
{
    const Qt::ApplicationState app = QGuiApplication::applicationState();
    bool away = app == Qt::ApplicationHidden || app == Qt::ApplicationSuspended;
    if (m_window) {
        const QWindow::Visibility v = m_window->visibility();
        // A window never shown yet is not "away": start-up is no return.
        if (v == QWindow::Minimized || (v == QWindow::Hidden && m_wasShown))
            away = true;
        // Any visibility other than Hidden marks the window as shown, so a later hide pauses.
        if (v != QWindow::Hidden)
            m_wasShown = true;
    }
    if (away == m_paused)
        return;
    m_paused = away;
    emit stateChanged(away ? State::Paused : State::Resumed);
}

} // namespace quillory::app
