/*
 * Turns Qt's application state and the main window's visibility into paused and resumed notices:
 * applyAppState and applyVisibility each record one hidden flag, and update() resumes only when
 * neither flag is set.
 */
#include "app_lifecycle.h"

#include <QGuiApplication>

namespace quillory::app {

void AppLifecycle::setResumed(bool resumed)
{
    // A repeated report of the same state emits nothing.
    if (resumed == m_resumed)
        return;
    m_resumed = resumed;
    if (resumed)
        emit this->resumed();
    else
        emit paused();
}

QtAppLifecycle::QtAppLifecycle(QObject *parent)
    : AppLifecycle(parent)
{
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this, &QtAppLifecycle::applyAppState);
        // Reads the current state once, so starting in the background is seen without waiting for
        // a change.
        applyAppState(app->applicationState());
    }
}

void QtAppLifecycle::setWindow(QWindow *window)
{
    disconnect(m_windowConnection);
    m_windowHidden = false;
    if (window) {
        m_windowConnection = connect(window, &QWindow::visibilityChanged, this, &QtAppLifecycle::applyVisibility);
        // Only Minimized counts when a window is attached, so a window not yet shown does not
        // pause.
        m_windowHidden = window->visibility() == QWindow::Minimized;
    }
    update();
}

void QtAppLifecycle::applyAppState(Qt::ApplicationState state)
{
    // Inactive only means another window has the focus.
    m_appHidden = state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended;
    update();
}

void QtAppLifecycle::applyVisibility(QWindow::Visibility visibility)
{
    m_windowHidden = visibility == QWindow::Minimized || visibility == QWindow::Hidden;
    update();
}

void QtAppLifecycle::update()
{
    setResumed(!m_appHidden && !m_windowHidden);
}

} // namespace quillory::app
