#pragma once

#include "color_scheme.h"
#include "theme.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>

namespace quillory::app {

class CAttached;

// The colour roles of everything the toolkit theme does not colour. Each
// asks `theme` what is in effect at `context`: the nearest ancestor item
// (or the context itself) whose `C.theme` is set, else the app-wide mode.
// In QML: `color: C.accent`, and `C.theme: "dark"` on a subtree's root.
class C : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("C is attached: C.accent, C.theme")
    QML_ATTACHED(quillory::app::CAttached)

public:
    static bool dark(const Theme &theme, const QObject *context) { return theme.darkAt(context); }
    // dark() over the theme of `context`'s engine; light outside QML.
    static bool darkInQml(const QObject *context);
    static ColorScheme *scheme(const Theme &theme, const QObject *context)
    {
        return theme.schemeFor(dark(theme, context));
    }
    static QColor accent(const Theme &theme, const QObject *context)
    {
        return roleColor(Role::Accent, dark(theme, context));
    }
    static QColor accentSoft(const Theme &theme, const QObject *context)
    {
        return roleColor(Role::AccentSoft, dark(theme, context));
    }
    static QColor surface(const Theme &theme, const QObject *context)
    {
        return roleColor(Role::Surface, dark(theme, context));
    }
    static QColor sunk(const Theme &theme, const QObject *context)
    {
        return roleColor(Role::Sunk, dark(theme, context));
    }
    static QColor muted(const Theme &theme, const QObject *context)
    {
        return roleColor(Role::Muted, dark(theme, context));
    }
    static QColor info(const Theme &theme, const QObject *context)
    {
        return roleColor(Role::Info, dark(theme, context));
    }
    static QColor infoSoft(const Theme &theme, const QObject *context)
    {
        return roleColor(Role::InfoSoft, dark(theme, context));
    }
    static QColor warn(const Theme &theme, const QObject *context)
    {
        return roleColor(Role::Warn, dark(theme, context));
    }
    static QColor warnSoft(const Theme &theme, const QObject *context)
    {
        return roleColor(Role::WarnSoft, dark(theme, context));
    }
    static QColor live(const Theme &theme, const QObject *context)
    {
        return roleColor(Role::Live, dark(theme, context));
    }
    static QColor liveSoft(const Theme &theme, const QObject *context)
    {
        return roleColor(Role::LiveSoft, dark(theme, context));
    }
    static QColor line(const Theme &theme, const QObject *context)
    {
        return roleColor(Role::Line, dark(theme, context));
    }

    static CAttached *qmlAttachedProperties(QObject *object);
};

// Per-object face of C, over the theme of its owner's engine (light when
// the owner is outside QML). Re-resolves when the theme, any override or
// the owner's parent changes.
class CAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    // "" (inherit), "light" or "dark": overrides the theme for this subtree.
    Q_PROPERTY(QString theme READ theme WRITE setTheme NOTIFY themeChanged)
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    Q_PROPERTY(quillory::app::ColorScheme *scheme READ scheme NOTIFY changed)
    Q_PROPERTY(QColor accent READ accent NOTIFY changed)
    Q_PROPERTY(QColor accentSoft READ accentSoft NOTIFY changed)
    Q_PROPERTY(QColor surface READ surface NOTIFY changed)
    Q_PROPERTY(QColor sunk READ sunk NOTIFY changed)
    Q_PROPERTY(QColor muted READ muted NOTIFY changed)
    Q_PROPERTY(QColor info READ info NOTIFY changed)
    Q_PROPERTY(QColor infoSoft READ infoSoft NOTIFY changed)
    Q_PROPERTY(QColor warn READ warn NOTIFY changed)
    Q_PROPERTY(QColor warnSoft READ warnSoft NOTIFY changed)
    Q_PROPERTY(QColor live READ live NOTIFY changed)
    Q_PROPERTY(QColor liveSoft READ liveSoft NOTIFY changed)
    Q_PROPERTY(QColor line READ line NOTIFY changed)
    // The theme's on-surface (body text) colour, used often enough to name.
    Q_PROPERTY(QColor onSurface READ onSurface NOTIFY changed)

public:
    explicit CAttached(QObject *owner);
    ~CAttached() override;

    QString theme() const { return m_theme; }
    void setTheme(const QString &theme);
    // The override set on this very object, if any.
    bool hasOverride() const { return !m_theme.isEmpty(); }
    bool overrideDark() const { return m_theme == QLatin1String("dark"); }

    bool dark() const { return m_dark; }
    ColorScheme *scheme() const;
    QColor accent() const { return roleColor(Role::Accent, m_dark); }
    QColor accentSoft() const { return roleColor(Role::AccentSoft, m_dark); }
    QColor surface() const { return roleColor(Role::Surface, m_dark); }
    QColor sunk() const { return roleColor(Role::Sunk, m_dark); }
    QColor muted() const { return roleColor(Role::Muted, m_dark); }
    QColor info() const { return roleColor(Role::Info, m_dark); }
    QColor infoSoft() const { return roleColor(Role::InfoSoft, m_dark); }
    QColor warn() const { return roleColor(Role::Warn, m_dark); }
    QColor warnSoft() const { return roleColor(Role::WarnSoft, m_dark); }
    QColor live() const { return roleColor(Role::Live, m_dark); }
    QColor liveSoft() const { return roleColor(Role::LiveSoft, m_dark); }
    QColor line() const { return roleColor(Role::Line, m_dark); }
    QColor onSurface() const;

signals:
    void themeChanged();
    void changed();

private:
    void resolve();
    // Gone with the services (at process exit): nothing left to draw.
    QPointer<Theme> m_app;
    QPointer<QObject> m_owner;
    const QObject *m_ownerKey; // identity only, never dereferenced
    QString m_theme;
    bool m_dark = false;
};

} // namespace quillory::app
