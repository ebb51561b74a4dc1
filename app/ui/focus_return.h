#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <vector>

namespace quillory::app {

// Gives the keyboard focus back to the control that opened a popup (sheet,
// dialog, menu, picker) once the popup closes, or to `fallback` when that
// control is gone, hidden or disabled. Qt Quick leaves the focus on the
// window's root item instead, where no screen's keys (Escape, Alt+Left)
// are heard until Tab is pressed.
class FocusReturn : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(QQuickItem *fallback READ fallback WRITE setFallback NOTIFY fallbackChanged)

public:
    using QObject::QObject;

    QQuickWindow *window() const { return m_window; }
    void setWindow(QQuickWindow *window);
    QQuickItem *fallback() const { return m_fallback; }
    void setFallback(QQuickItem *fallback);

signals:
    void windowChanged();
    void fallbackChanged();

private:
    // A popup that took the focus, and who had it before.
    struct Opened {
        QPointer<QQuickItem> popupItem;
        QPointer<QQuickItem> opener;
        // The opener had the focus from the keyboard: it gets it back so.
        bool byKeys = false;
    };

    void focusMoved();
    void queueRestore();
    void restore();
    bool usable(QQuickItem *item) const;
    bool stillOpen(QQuickItem *popupItem) const;
    bool nothingFocused() const;

    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_fallback;
    QPointer<QQuickItem> m_last;
    bool m_lastByKeys = false;
    std::vector<Opened> m_opened;
    bool m_restoreQueued = false;
};

} // namespace quillory::app
