#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>

namespace quillory::app {

// The application's life-cycle notices. On this desktop the app is paused
// while its window is minimised or hidden (or the application is Hidden or
// Suspended) and resumed when it shows again; focus moving to another
// window is neither.
class AppLifecycle : public QObject {
    Q_OBJECT

public:
    enum class State { Resumed, Inactive, Paused };
    Q_ENUM(State)

    using QObject::QObject;

signals:
    void stateChanged(quillory::app::AppLifecycle::State state);
};

// Watches one window and the application state; emits Paused and Resumed
// only on a change between the two.
class QtAppLifecycle final : public AppLifecycle {
    Q_OBJECT

public:
    explicit QtAppLifecycle(QObject *parent = nullptr);

    void setWindow(QWindow *window);
    bool paused() const { return m_paused; }

private:
    void update();

    QPointer<QWindow> m_window;
    QMetaObject::Connection m_visibility;
    bool m_paused = false;
    bool m_wasShown = false;
};

} // namespace quillory::app
