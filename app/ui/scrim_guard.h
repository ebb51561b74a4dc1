#pragma once

#include "window_filter.h"

#include <QPointer>
#include <QQuickItem>

namespace quillory::app {

class Clock;

// Keeps a press on a popup's dim layer from closing it while that would lose
// work: while `busy` (its request runs) or for kQuietMs after the popup was
// typed in, pressed or moved (touch()). Such a press was aimed at a control
// that just moved, not at closing; it is taken and goes nowhere. Time is the
// clock's it is given. Only the topmost dim layer at the press counts.
class ScrimGuard : public WindowFilter {
    Q_OBJECT
    QML_ELEMENT
    // The popup's own item (what is no dim area).
    Q_PROPERTY(QQuickItem *scope READ scope WRITE setScope NOTIFY scopeChanged)
    // The dim layer.
    Q_PROPERTY(QQuickItem *scrim READ scrim WRITE setScrim NOTIFY scrimChanged)
    Q_PROPERTY(bool busy READ busy WRITE setBusy NOTIFY busyChanged)

public:
    static constexpr qint64 kQuietMs = 1000;

    // QML's: on the services' clock (defined beside the root).
    explicit ScrimGuard(QObject *parent = nullptr);
    ScrimGuard(Clock &clock, QObject *parent);

    QQuickItem *scope() const { return m_scope; }
    void setScope(QQuickItem *scope);
    QQuickItem *scrim() const { return m_scrim; }
    void setScrim(QQuickItem *scrim);
    bool busy() const { return m_busy; }
    void setBusy(bool busy);
    // Nothing was typed, pressed or moved for kQuietMs.
    Q_INVOKABLE bool quiet() const;

    // Restarts the quiet moment.
    Q_INVOKABLE void touch();

signals:
    void scopeChanged();
    void scrimChanged();
    void busyChanged();
    // A press on the dim layer was held back.
    void held();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool inScope(QQuickItem *item) const;
    enum class Hit { Scrim, Above, Other };
    Hit hitAt(const QPointF &scenePos) const;

    Clock &m_clock;
    QPointer<QQuickItem> m_scope;
    QPointer<QQuickItem> m_scrim;
    qint64 m_touchedAt = 0;
    bool m_busy = false;
    // A held press: its moves and release go nowhere either.
    bool m_holding = false;
};

} // namespace quillory::app
