/*
 * Holds the fixed brand and role palettes and builds the full scheme for one brightness.
 * buildTheme derives tonal palettes from the seed's hue and fills every role from a light or a
 * dark tone. It then overwrites the brand-fixed roles and derives the progress and snack-bar roles
 * from generated ones. ColorScheme copies the result into per-role members for QML.
 */
#include "color_scheme.h"

#include "tonal_palette.h"

namespace quillory::app {
namespace {
// Per-brightness values that replace generated roles in buildTheme; the seed also gives the hue of
// every palette except the error one.
struct Brand {
    QRgb seed, onPrimary, surface, onSurface, error, pageBackground, hairline;
};
constexpr Brand kLight{0xFF0E6B5C, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF16211D, 0xFFC8412F, 0xFFF3F5F4, 0xFFD9DFDC};
constexpr Brand kDark{0xFF4FC2A9, 0xFF0B1512, 0xFF161E1B, 0xFFE5ECE9, 0xFFF07A66, 0xFF0F1513, 0xFF2A3632};

// Light, dark per role, in the order of Role.
constexpr QRgb kRoles[][2] = {
    {0xFF0E6B5C, 0xFF4FC2A9}, // accent
    {0xFFDCEFE9, 0xFF16332C}, // accentSoft
    {0xFFFFFFFF, 0xFF161E1B}, // surface
    {0xFFEAEEEC, 0xFF1D2723}, // sunk
    {0xFF5D6B66, 0xFF95A39E}, // muted
    {0xFF2F56B5, 0xFF8AA9F5}, // info
    {0xFFE2E9FB, 0xFF1C2744}, // infoSoft
    {0xFFA86A00, 0xFFE3A93C}, // warn
    {0xFFFBEFD6, 0xFF3A2C10}, // warnSoft
    {0xFFC8412F, 0xFFF07A66}, // live
    {0xFFFBE3DF, 0xFF3A1D18}, // liveSoft
    {0xFFD9DFDC, 0xFF2A3632}, // line
};
} // namespace

QColor roleColor(Role role, bool dark)
{
    // Indexes the table by the enum's value, so its rows must stay in Role's order. Column 1 is
    // dark: roleColor(Role::Sunk, true) reads row 3, column 1.
    return QColor::fromRgba(kRoles[int(role)][dark ? 1 : 0]);
}

SchemeColors buildTheme(bool dark)
{
    const Brand &b = dark ? kDark : kLight;
    const QColor seed = QColor::fromRgba(b.seed);
    // Material's tonal-spot palettes.
    const double hue = toLch(seed).h;
    // The palettes for primary, secondary, neutral and neutral-variant roles share the seed's hue.
    // The tertiary one is turned 60 degrees from it, and the error one uses a fixed hue of 25.
    const TonalPalette p(hue, 36), s(hue, 16), t(hue + 60.0, 24), n(hue, 6), nv(hue, 8), e(25, 84);

    SchemeColors c;
    c.dark = dark;
    c.seed = seed;
    // Chooses the light tone or the dark tone by the scheme's brightness; primary, for example,
    // takes tone 40 in light and 80 in dark.
    auto pick
        = [dark](const TonalPalette &pal, double light, double darkTone) { return pal.tone(dark ? darkTone : light); };
    c.primary = pick(p, 40, 80);
    c.onPrimary = pick(p, 100, 20);
    c.primaryContainer = pick(p, 90, 30);
    c.onPrimaryContainer = pick(p, 10, 90);
    c.secondary = pick(s, 40, 80);
    c.onSecondary = pick(s, 100, 20);
    c.secondaryContainer = pick(s, 90, 30);
    c.onSecondaryContainer = pick(s, 10, 90);
    c.tertiary = pick(t, 40, 80);
    c.onTertiary = pick(t, 100, 20);
    c.tertiaryContainer = pick(t, 90, 30);
    c.onTertiaryContainer = pick(t, 10, 90);
    c.error = pick(e, 40, 80);
    c.onError = pick(e, 100, 20);
    c.errorContainer = pick(e, 90, 30);
    c.onErrorContainer = pick(e, 10, 90);
    c.background = pick(n, 98, 6);
    c.onBackground = pick(n, 10, 90);
    c.surface = pick(n, 98, 6);
    c.onSurface = pick(n, 10, 90);
    c.surfaceVariant = pick(nv, 90, 30);
    c.onSurfaceVariant = pick(nv, 30, 80);
    c.outline = pick(nv, 50, 60);
    c.outlineVariant = pick(nv, 80, 30);
    // Shadow and scrim take tone 0 in both brightnesses.
    c.shadow = n.tone(0);
    c.scrim = n.tone(0);
    c.inverseSurface = pick(n, 20, 90);
    c.inverseOnSurface = pick(n, 95, 20);
    c.inversePrimary = pick(p, 80, 40);
    c.surfaceDim = pick(n, 87, 6);
    c.surfaceBright = pick(n, 98, 24);
    c.surfaceContainerLowest = pick(n, 100, 4);
    c.surfaceContainerLow = pick(n, 96, 10);
    c.surfaceContainer = pick(n, 94, 12);
    c.surfaceContainerHigh = pick(n, 92, 17);
    c.surfaceContainerHighest = pick(n, 90, 22);

    // The brand's own values win over the generated ones.
    c.primary = seed;
    c.onPrimary = QColor::fromRgba(b.onPrimary);
    c.surface = QColor::fromRgba(b.surface);
    c.onSurface = QColor::fromRgba(b.onSurface);
    c.error = QColor::fromRgba(b.error);
    c.pageBackground = QColor::fromRgba(b.pageBackground);
    c.hairline = QColor::fromRgba(b.hairline);

    // Progress track and snack bar reuse generated roles, none of which the brand overrides above.
    c.progressTrack = c.surfaceContainerHighest;
    c.snackBar = c.inverseSurface;
    c.onSnackBar = c.inverseOnSurface;
    return c;
}

ColorScheme::ColorScheme(const SchemeColors &colors, QObject *parent)
    : QObject(parent)
    , m_colors(colors)
    , m_dark(colors.dark)
{
// Fills each per-role member from the struct. The Q_PROPERTY lines in the header are written out
// by hand, so a role added to QUILLORY_SCHEME_ROLES also needs its own property line there.
#define QUILLORY_COPY_ROLE(name) m_##name = colors.name;
    QUILLORY_SCHEME_ROLES(QUILLORY_COPY_ROLE)
#undef QUILLORY_COPY_ROLE
}

} // namespace quillory::app
