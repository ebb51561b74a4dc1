/*
 * Holds the app's light and dark colour schemes, decides which brightness is in effect and
 * registers the fonts. Brightness comes from m_mode: forced light or dark, or else the
 * SystemAppearance object, whose changes pass on as darkChanged only while in system mode.
 * Per-subtree overrides live in a hash keyed by owner pointer, and darkAt walks up from a context
 * to the nearest owner found there. Text fonts are registered in the constructor, while icon fonts
 * and the glyph map load lazily on the first query through the const getters, which is why that
 * state is mutable.
 */
#include "theme.h"

#include "app_log.h"
#include "engine_singleton.h"
#include "system_appearance.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QQuickItem>

namespace quillory::app {
namespace {
QStringList addFonts(const QStringList &files)
{
    QStringList families;
    for (const QString &file : files) {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/assets/fonts/") + file);
        // A font that fails to register is logged and skipped, so the result can be empty.
        if (id >= 0)
            families += QFontDatabase::applicationFontFamilies(id);
        else
            qCDebug(lcUi) << "font not bundled:" << file;
    }
    // Several weight files report the same family, so duplicates are dropped.
    families.removeDuplicates();
    return families;
}

const QObject *nextAncestor(const QObject *object)
{
    // The visual parent comes first, because a QML item's visual parent can differ from its
    // QObject parent; the QObject parent is the fallback.
    if (const auto *item = qobject_cast<const QQuickItem *>(object)) {
        if (item->parentItem())
            return item->parentItem();
    }
    return object->parent();
}
} // namespace

Theme::Theme(QObject *parent)
    : QObject(parent)
    , m_light(new ColorScheme(buildTheme(false), this))
    , m_dark(new ColorScheme(buildTheme(true), this))
{
    const QString forced = qEnvironmentVariable("QUILLORY_THEME");
    // Any other value, including an unset variable, keeps the default system mode.
    if (forced == QLatin1String("light") || forced == QLatin1String("dark"))
        m_mode = forced;
    m_system = new SystemAppearance(this);
    connect(m_system, &SystemAppearance::darkChanged, this, [this] {
        if (m_mode == QLatin1String("system"))
            emit darkChanged();
    });
    loadTextFonts();
}

Theme *Theme::of(const QObject *context)
{
    for (const QObject *o = context; o; o = nextAncestor(o)) {
        // Climbs until some object belongs to a QML engine, since only then can that engine's
        // Theme singleton be fetched.
        if (qmlEngine(o))
            return engineSingleton<Theme>(o, "Theme");
    }
    return nullptr;
}

bool Theme::darkAt(const QObject *context) const
{
    for (const QObject *o = context; o; o = nextAncestor(o)) {
        const auto it = m_overrides.constFind(o);
        if (it != m_overrides.cend())
            return it.value();
    }
    return dark();
}

void Theme::setOverride(const QObject *owner, std::optional<bool> dark)
{
    // Removing an owner that had no override returns early, so overridesChanged fires only when
    // the hash changed; an insert always fires, even with the same value.
    if (dark)
        m_overrides.insert(owner, *dark);
    else if (!m_overrides.remove(owner))
        return;
    emit overridesChanged();
}

bool Theme::dark() const
{
    if (m_mode == QLatin1String("dark"))
        return true;
    if (m_mode == QLatin1String("light"))
        return false;
    return m_system->dark();
}

void Theme::setMode(const QString &mode)
{
    // Anything other than light or dark is normalised to system.
    const QString next
        = (mode == QLatin1String("light") || mode == QLatin1String("dark")) ? mode : QStringLiteral("system");
    if (next == m_mode)
        return;
    // Brightness is sampled before and after the switch so darkChanged fires only on a real flip;
    // e.g. dark to system while the desktop is dark emits modeChanged alone.
    const bool wasDark = dark();
    m_mode = next;
    emit modeChanged();
    if (dark() != wasDark)
        emit darkChanged();
}

void Theme::loadTextFonts()
{
    // TTF where the build could unpack them: FreeType reads those as they
    // are, WOFF2 is decompressed at every start.
    QStringList files;
    for (const char *weight : {"Regular", "Medium", "SemiBold", "Bold"}) {
        const QString name = QStringLiteral("IBMPlexSansThaiLooped-") + QLatin1String(weight);
        // Each weight prefers a bundled TTF and falls back to the WOFF2 file of the same name.
        const bool ttf = QFile::exists(QStringLiteral(":/assets/fonts/") + name + QStringLiteral(".ttf"));
        files << name + (ttf ? QStringLiteral(".ttf") : QStringLiteral(".woff2"));
    }
    const QStringList text = addFonts(files);
    // Thai must always render: without the bundled files the family name
    // resolves to Debian's Thai fonts.
    QStringList substitutes = text;
    substitutes << QStringLiteral("Loma") << QStringLiteral("Tlwg Typo") << QStringLiteral("Garuda");
    // The fixed family name resolves first to the registered families, then to the installed Thai
    // fallbacks.
    QFont::insertSubstitutions(fontFamily(), substitutes);
}

void Theme::loadIcons() const
{
    if (m_iconsLoaded)
        return;
    // Set before loading, so a failed load is never retried.
    m_iconsLoaded = true;
    m_iconFamily = addFonts({QStringLiteral("material-icons.woff2")}).value(0);
    QFile map(QStringLiteral(":/assets/fonts/material-icons.json"));
    if (!m_iconFamily.isEmpty() && map.open(QIODevice::ReadOnly)) {
        const QJsonObject obj = QJsonDocument::fromJson(map.readAll()).object();
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool ok = false;
            // The map's values are hexadecimal code points as strings, and each becomes a
            // one-character string; entries that do not parse are skipped.
            const uint code = it.value().toString().toUInt(&ok, 16);
            if (ok)
                m_glyphs.insert(it.key(), QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1));
        }
    }
    if (!iconsAvailable())
        qCInfo(lcUi) << "icon font not bundled; icons stay blank";
}

void Theme::loadOutlinedIcons() const
{
    if (m_outlinedLoaded)
        return;
    m_outlinedLoaded = true;
    loadIcons();
    // Falls back to the filled icon family when the outlined font does not register.
    m_iconOutlinedFamily = addFonts({QStringLiteral("material-icons-outlined.woff2")}).value(0, m_iconFamily);
}

QString Theme::iconFamily() const
{
    loadIcons();
    return m_iconFamily;
}

QString Theme::iconOutlinedFamily() const
{
    loadOutlinedIcons();
    return m_iconOutlinedFamily;
}

bool Theme::iconsAvailable() const
{
    loadIcons();
    // Icons count as available only with both a registered family and at least one parsed glyph.
    return !m_glyphs.isEmpty() && !m_iconFamily.isEmpty();
}

QString Theme::glyph(const QString &name) const
{
    loadIcons();
    return m_glyphs.value(name);
}

} // namespace quillory::app
