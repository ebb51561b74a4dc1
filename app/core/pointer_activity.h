#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QWindow>

namespace quillory::app {

// Reports every pointer press and drag in a window without taking it: the
// event goes on to whatever control is under the pointer. Watches the
// window itself, so presses on the lock screen count too.
class PointerActivity : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QWindow *window READ window WRITE setWindow NOTIFY windowChanged)

public:
    using QObject::QObject;

    QWindow *window() const { return m_window; }
    void setWindow(QWindow *window);

signals:
    void windowChanged();
    // A press, or a move while pressed (mouse, touch or tablet).
    void activity();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWindow> m_window;
};

} // namespace quillory::app
