#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariantMap>

#include <vector>

namespace quillory::app {

// Popups (sheets, dialogs) live in the window's overlay, above the lock
// screen. While lowered, those that were open wait beneath the lock as they
// are, a half-filled form included: unseen, unusable, not closed by a press
// or Escape. Lifting brings them back, or closes them when the user was
// signed out meanwhile (no screen is left for them). Popups opened while
// lowered (the lock screen's own dialogs) are left alone. A sign-out, of any
// kind, closes every popup that shows: they belong to the signed-in screens.
class PopupCurtain : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged)

public:
    explicit PopupCurtain(QObject *parent = nullptr);

    QQuickWindow *window() const { return m_window; }
    void setWindow(QQuickWindow *window);

    Q_INVOKABLE void lower();
    // True when a popup that came back took the keyboard focus again.
    Q_INVOKABLE bool lift();
    // Closes every popup of the window that shows.
    Q_INVOKABLE void closeAll();

signals:
    void windowChanged();

private:
    struct Hidden {
        QPointer<QObject> popup;
        QPointer<QQuickItem> item;
        QPointer<QQuickItem> layer;
        QVariantMap saved;
    };

    QPointer<QQuickWindow> m_window;
    std::vector<Hidden> m_hidden;
};

} // namespace quillory::app
