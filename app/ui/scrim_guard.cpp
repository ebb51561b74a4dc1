#include "scrim_guard.h"

#include "clock.h"

#include <QPointerEvent>
#include <QQuickWindow>

#include <algorithm>

namespace quillory::app {

ScrimGuard::ScrimGuard(Clock &clock, QObject *parent)
    : WindowFilter(parent)
    , m_clock(clock)
{
    // The popup just opened: a second press of a double click is no wish to close it.
    touch();
}

void ScrimGuard::setScope(QQuickItem *scope)
{
    if (scope == m_scope)
        return;
    m_scope = scope;
    emit scopeChanged();
}

void ScrimGuard::setScrim(QQuickItem *scrim)
{
    if (scrim == m_scrim)
        return;
    m_scrim = scrim;
    emit scrimChanged();
}

void ScrimGuard::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void ScrimGuard::touch()
{
    m_touchedAt = m_clock.monotonicMs();
}

bool ScrimGuard::quiet() const
{
    return m_clock.monotonicMs() - m_touchedAt >= kQuietMs;
}

bool ScrimGuard::inScope(QQuickItem *item) const
{
    return item && m_scope && (item == m_scope || m_scope->isAncestorOf(item));
}

namespace {
bool takesPressAt(QQuickItem *item, const QPointF &scenePos)
{
    if (!item->isVisible())
        return false;
    if (item->acceptedMouseButtons() != Qt::NoButton && item->contains(item->mapFromScene(scenePos)))
        return true;
    const auto children = item->childItems();
    return std::any_of(
        children.cbegin(), children.cend(), [&](QQuickItem *child) { return takesPressAt(child, scenePos); });
}
} // namespace

ScrimGuard::Hit ScrimGuard::hitAt(const QPointF &scenePos) const
{
    if (!m_scrim || !m_scrim->isVisible() || !m_scrim->parentItem())
        return Hit::Other;
    // The overlay's layers from the top, as they are painted.
    QList<QQuickItem *> layers = m_scrim->parentItem()->childItems();
    std::stable_sort(layers.begin(), layers.end(), [](QQuickItem *a, QQuickItem *b) { return a->z() < b->z(); });
    for (auto it = layers.crbegin(); it != layers.crend(); ++it) {
        QQuickItem *layer = *it;
        if (!layer->isVisible() || !layer->contains(layer->mapFromScene(scenePos)))
            continue;
        if (layer == m_scrim)
            return Hit::Scrim;
        // Another popup or its dim layer is on top.
        if (layer->acceptedMouseButtons() != Qt::NoButton || layer->inherits("QQuickPopupItem"))
            return Hit::Other;
        // Something drawn over the dim layers (a toast).
        if (takesPressAt(layer, scenePos))
            return Hit::Above;
    }
    return Hit::Other;
}

bool ScrimGuard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod: {
        auto *window = qobject_cast<QQuickWindow *>(watched);
        if (window && inScope(window->activeFocusItem()))
            touch();
        break;
    }
    case QEvent::MouseButtonPress: {
        const QPointF at = static_cast<QPointerEvent *>(event)->point(0).scenePosition();
        // Its controls count where they are drawn, inside its frame or not.
        if (m_scope && (m_scope->contains(m_scope->mapFromScene(at)) || takesPressAt(m_scope, at))
            && m_scope->isVisible()) {
            touch();
            break;
        }
        // A press on what is drawn over the dim layer would close the popup
        // as one on the dim layer does; it stays there instead.
        const Hit hit = hitAt(at);
        if (hit == Hit::Above || (hit == Hit::Scrim && (m_busy || !quiet()))) {
            m_holding = true;
            emit held();
            return true;
        }
        break;
    }
    case QEvent::MouseMove:
        if (m_holding)
            return true;
        break;
    case QEvent::MouseButtonRelease:
        if (std::exchange(m_holding, false))
            return true;
        break;
    default:
        break;
    }
    return WindowFilter::eventFilter(watched, event);
}

} // namespace quillory::app
