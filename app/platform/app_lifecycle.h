#pragma once

#include <QObject>
#include <QWindow>

namespace quillory::app {

// Whether the application is in the foreground. On this desktop the app
// pauses when its window is minimised or hidden (or the application is
// Hidden or Suspended) and resumes when it is shown again; focus moving to
// another window is neither.
class AppLifecycle : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    bool isResumed() const { return m_resumed; }

signals:
    void paused();
    void resumed();

protected:
    // Emits paused() or resumed() when the state changes.
    void setResumed(bool resumed);

private:
    bool m_resumed = true;
};

// The Qt implementation: the application state and the main window's
// visibility.
class QtAppLifecycle final : public AppLifecycle {
    Q_OBJECT

public:
    explicit QtAppLifecycle(QObject *parent = nullptr);

    void setWindow(QWindow *window);

    // What Qt reports, one notice at a time.
    void applyAppState(Qt::ApplicationState state);
    void applyVisibility(QWindow::Visibility visibility);

private:
    void update();

    bool m_appHidden = false;
    bool m_windowHidden = false;
    QMetaObject::Connection m_windowConnection;
};

} // namespace quillory::app
