#include "color_roles.h"

#include "app_services.h"
#include "theme.h"

#include <QHash>
#include <QQuickItem>

namespace quillory::app {
namespace {
// Tells every attached object that some override changed somewhere; each
// re-walks its own ancestry (cheap, and overrides change rarely).
class OverrideNotifier : public QObject {
    Q_OBJECT
public:
    static OverrideNotifier &instance() { return services().facadeState<OverrideNotifier>(); }
    // Owners whose subtree carries an override, and the override's brightness.
    QHash<const QObject *, bool> owners;
signals:
    void overridesChanged();
};

QHash<const QObject *, bool> &overrides()
{
    return OverrideNotifier::instance().owners;
}

const QObject *nextAncestor(const QObject *object)
{
    if (const auto *item = qobject_cast<const QQuickItem *>(object)) {
        if (item->parentItem())
            return item->parentItem();
    }
    return object->parent();
}
} // namespace

bool C::dark(const QObject *context)
{
    for (const QObject *o = context; o; o = nextAncestor(o)) {
        const auto it = overrides().constFind(o);
        if (it != overrides().cend())
            return it.value();
    }
    return services().theme().dark();
}

ColorScheme *C::scheme(const QObject *context)
{
    return services().theme().schemeFor(dark(context));
}

CAttached *C::qmlAttachedProperties(QObject *object)
{
    return new CAttached(object);
}

CAttached::CAttached(QObject *owner)
    : QObject(owner)
    , m_owner(owner)
    , m_ownerKey(owner)
{
    connect(&services().theme(), &Theme::darkChanged, this, &CAttached::resolve);
    connect(&OverrideNotifier::instance(), &OverrideNotifier::overridesChanged, this, &CAttached::resolve);
    if (auto *item = qobject_cast<QQuickItem *>(owner))
        connect(item, &QQuickItem::parentChanged, this, &CAttached::resolve);
    m_dark = C::dark(owner);
}

CAttached::~CAttached()
{
    if (!m_theme.isEmpty()) {
        overrides().remove(m_ownerKey);
        emit OverrideNotifier::instance().overridesChanged();
    }
}

void CAttached::setTheme(const QString &theme)
{
    const QString next = (theme == QLatin1String("light") || theme == QLatin1String("dark")) ? theme : QString();
    if (next == m_theme)
        return;
    m_theme = next;
    if (m_owner) {
        if (next.isEmpty())
            overrides().remove(m_owner);
        else
            overrides().insert(m_owner, next == QLatin1String("dark"));
    }
    emit themeChanged();
    emit OverrideNotifier::instance().overridesChanged();
}

void CAttached::resolve()
{
    // Items torn down after the services (at process exit) have nothing left to draw.
    if (!m_owner || !AppServices::installed())
        return;
    const bool next = C::dark(m_owner);
    if (next == m_dark)
        return;
    m_dark = next;
    emit changed();
}

ColorScheme *CAttached::scheme() const
{
    return services().theme().schemeFor(m_dark);
}

QColor CAttached::onSurface() const
{
    return scheme()->colors().onSurface;
}

} // namespace quillory::app

#include "color_roles.moc"
