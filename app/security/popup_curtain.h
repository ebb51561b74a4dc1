#pragma once

#include "api.h"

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
    // The service client whose sign-outs close the popups (QML: the Api
    // singleton). Without one, lifting closes what it brings back.
    Q_PROPERTY(quillory::app::Api *api READ api WRITE setApi NOTIFY apiChanged)

public:
    explicit PopupCurtain(QObject *parent = nullptr);

    QQuickWindow *window() const { return m_window; }
    void setWindow(QQuickWindow *window);
    Api *api() const { return m_api; }
    void setApi(Api *api);

    Q_INVOKABLE void lower();
    // True when a popup that came back took the keyboard focus again.
    Q_INVOKABLE bool lift();
    // Closes every popup of the window that shows.
    Q_INVOKABLE void closeAll();

signals:
    void windowChanged();
    void apiChanged();

private:
    struct Hidden {
        QPointer<QObject> popup;
        QPointer<QQuickItem> item;
        QPointer<QQuickItem> layer;
        QVariantMap saved;
    };

    QPointer<QQuickWindow> m_window;
    QPointer<Api> m_api;
    std::vector<Hidden> m_hidden;
};

} // namespace quillory::app
