#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QWindow>

namespace quillory::app {

// Watches the events of one window through `eventFilter`, which subclasses
// override; setting another window moves the filter there.
class WindowFilter : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QWindow *window READ window WRITE setWindow NOTIFY windowChanged)

public:
    using QObject::QObject;

    QWindow *window() const { return m_window; }
    void setWindow(QWindow *window);

signals:
    void windowChanged();

private:
    QPointer<QWindow> m_window;
};

} // namespace quillory::app
