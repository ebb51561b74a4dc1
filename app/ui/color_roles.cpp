/*
 * Resolves, for each QML object, whether dark colours apply, and serves the role colours for that
 * answer. The attached object finds its engine's Theme, caches darkAt(owner) and re-resolves when
 * the theme, an override or the owner's parent changes. Setting its theme writes an override keyed
 * by the owner into the Theme, and the destructor removes it.
 */
#include "color_roles.h"

#include <QQuickItem>

namespace quillory::app {

bool C::darkInQml(const QObject *context)
{
    const Theme *theme = Theme::of(context);
    // No theme, as for a context outside QML, means light.
    return theme && theme->darkAt(context);
}

CAttached *C::qmlAttachedProperties(QObject *object)
{
    return new CAttached(object);
}

CAttached::CAttached(QObject *owner)
    : QObject(owner)
    , m_app(Theme::of(owner))
    , m_owner(owner)
    , m_ownerKey(owner)
{
    if (m_app) {
        connect(m_app, &Theme::darkChanged, this, &CAttached::resolve);
        connect(m_app, &Theme::overridesChanged, this, &CAttached::resolve);
        m_dark = m_app->darkAt(owner);
    }
    if (auto *item = qobject_cast<QQuickItem *>(owner))
        connect(item, &QQuickItem::parentChanged, this, &CAttached::resolve);
}

CAttached::~CAttached()
{
    // Uses the stored key rather than m_owner, which can already read null here while the owner
    // itself is being destroyed.
    if (!m_theme.isEmpty() && m_app)
        m_app->setOverride(m_ownerKey, std::nullopt);
}

void CAttached::setTheme(const QString &theme)
{
    // Anything other than exactly "light" or "dark" means inherit; for example "Dark" clears the
    // override.
    const QString next = (theme == QLatin1String("light") || theme == QLatin1String("dark")) ? theme : QString();
    if (next == m_theme)
        return;
    m_theme = next;
    emit themeChanged();
    if (!m_owner || !m_app)
        return;
    if (next.isEmpty())
        m_app->setOverride(m_owner, std::nullopt);
    else
        m_app->setOverride(m_owner, next == QLatin1String("dark"));
}

void CAttached::resolve()
{
    if (!m_owner || !m_app)
        return;
    const bool next = m_app->darkAt(m_owner);
    // Only a change in the answer notifies, so an override elsewhere in the tree that leaves this
    // object's mode alone does not re-run its bindings.
    if (next == m_dark)
        return;
    m_dark = next;
    emit changed();
}

ColorScheme *CAttached::scheme() const
{
    return m_app ? m_app->schemeFor(m_dark) : nullptr;
}

QColor CAttached::onSurface() const
{
    // Outside QML there is no theme to ask: the scheme's own colour stands.
    return m_app ? m_app->schemeFor(m_dark)->colors().onSurface : buildTheme(m_dark).onSurface;
}

} // namespace quillory::app
