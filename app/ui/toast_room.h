#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>

namespace quillory::app {

// Where a toast can stand without covering a control: the lowest band of
// the given height, between `left` and `right` (scene coordinates), that no
// fixed control of the window crosses. Controls are items that take presses
// (buttons, mouse areas, an overlay's panel); content that scrolls, the
// toast itself and dim layers (which cover the whole window) do not count.
class ToastRoom : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *toast READ toast WRITE setToast NOTIFY toastChanged)

public:
    using QObject::QObject;

    QQuickItem *toast() const { return m_toast; }
    void setToast(QQuickItem *toast);

    // The y of the band's bottom edge, at most `bottom`; `bottom` itself when
    // no band is free.
    Q_INVOKABLE qreal freeBottom(qreal left, qreal right, qreal height, qreal bottom, qreal gap) const;

signals:
    void toastChanged();

private:
    QPointer<QQuickItem> m_toast;
};

} // namespace quillory::app
