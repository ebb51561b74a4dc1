#pragma once

#include "color_scheme.h"

#include <QHash>
#include <QObject>
#include <QQmlEngine>
#include <QString>

#include <optional>

namespace quillory::app {

class SystemAppearance;

// The app-wide theme: both schemes, which one is in effect (the desktop's
// appearance unless forced), the text and icon fonts. Subtrees can override
// the brightness through the attached `C.theme` (color_roles.h).
class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The brightness in effect for the window (system or forced).
    Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)
    // "system" (follow the desktop), "light" or "dark". Starts from the
    // environment variable QUILLORY_THEME when set (tests, screenshots).
    Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(quillory::app::ColorScheme *scheme READ scheme NOTIFY darkChanged)
    Q_PROPERTY(quillory::app::ColorScheme *light READ light CONSTANT)
    Q_PROPERTY(quillory::app::ColorScheme *darkScheme READ darkScheme CONSTANT)
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(QString iconFamily READ iconFamily CONSTANT)
    Q_PROPERTY(QString iconOutlinedFamily READ iconOutlinedFamily CONSTANT)
    Q_PROPERTY(bool iconsAvailable READ iconsAvailable CONSTANT)

public:
    // No default argument: QML would build a singleton of its own instead of
    // calling create().
    explicit Theme(QObject *parent);
    // The QML singleton: the services' theme; defined beside the root.
    static Theme *create(QQmlEngine *, QJSEngine *);
    // The theme QML uses at `context` (its engine's singleton); nullptr
    // when neither `context` nor an ancestor belongs to an engine.
    static Theme *of(const QObject *context);

    bool dark() const;
    // The brightness in effect at `context`: the nearest ancestor item (or
    // the context itself) whose subtree is overridden, else dark().
    bool darkAt(const QObject *context) const;
    // Forces `owner`'s subtree to `dark`, or lets it follow its ancestors
    // again (nullopt). `owner` is a key only, never dereferenced.
    void setOverride(const QObject *owner, std::optional<bool> dark);
    QString mode() const { return m_mode; }
    void setMode(const QString &mode);
    ColorScheme *scheme() const { return dark() ? m_dark : m_light; }
    ColorScheme *light() const { return m_light; }
    ColorScheme *darkScheme() const { return m_dark; }
    Q_INVOKABLE quillory::app::ColorScheme *schemeFor(bool dark) const { return dark ? m_dark : m_light; }

    // The family every text uses; resolves to the bundled font, else to an
    // installed Thai font.
    static QString fontFamily() { return QStringLiteral("IBMPlexSansThaiLooped"); }
    // The icon fonts are registered on first use: a screen without icons,
    // or without outlined ones, never pays for decoding them.
    QString iconFamily() const;
    QString iconOutlinedFamily() const;
    bool iconsAvailable() const;

    // The glyph of a Material icon name ("check_circle"); empty when the name
    // is unknown or the icon font is missing, so nothing is drawn.
    Q_INVOKABLE QString glyph(const QString &name) const;

signals:
    void darkChanged();
    void modeChanged();
    // Some subtree's override changed (each attached C re-walks its own
    // ancestry: cheap, and overrides change rarely).
    void overridesChanged();

private:
    void loadTextFonts();
    void loadIcons() const;
    void loadOutlinedIcons() const;

    QString m_mode = QStringLiteral("system");
    SystemAppearance *m_system = nullptr;
    ColorScheme *m_light;
    ColorScheme *m_dark;
    mutable bool m_iconsLoaded = false;
    mutable bool m_outlinedLoaded = false;
    mutable QString m_iconFamily;
    mutable QString m_iconOutlinedFamily;
    mutable QHash<QString, QString> m_glyphs;
    // Owners whose subtree carries an override, and its brightness.
    QHash<const QObject *, bool> m_overrides;
};

} // namespace quillory::app
