/*
 * Declares the colour-scheme value types around one X-macro that lists every role. SchemeColors'
 * fields, ColorScheme's members and the copy in its constructor all expand from that list, while
 * ColorScheme's Q_PROPERTY lines are spelt out one by one. buildTheme fills a SchemeColors for one
 * brightness, and ColorScheme wraps one such result as a QML object whose properties are all
 * CONSTANT, so it never changes after construction. Role and roleColor serve the fixed colours
 * that C and CAttached read.
 */
#pragma once

#include <QColor>
#include <QObject>
#include <QQmlEngine>

namespace quillory::app {

// Every colour role of one brightness: the Material 3 tonal-spot scheme of
// the seed, with primary, on-primary, surface, on-surface and error replaced
// by the brand palette, plus the brand's page background and hairline.
// clang-format off
#define QUILLORY_SCHEME_ROLES(X)                                                                   \
    X(seed) X(primary) X(onPrimary) X(primaryContainer) X(onPrimaryContainer)                     \
    X(secondary) X(onSecondary) X(secondaryContainer) X(onSecondaryContainer)                     \
    X(tertiary) X(onTertiary) X(tertiaryContainer) X(onTertiaryContainer)                         \
    X(error) X(onError) X(errorContainer) X(onErrorContainer)                                     \
    X(background) X(onBackground) X(surface) X(onSurface) X(surfaceVariant) X(onSurfaceVariant)   \
    X(outline) X(outlineVariant) X(shadow) X(scrim) X(inverseSurface) X(inverseOnSurface)         \
    X(inversePrimary) X(surfaceDim) X(surfaceBright) X(surfaceContainerLowest)                    \
    X(surfaceContainerLow) X(surfaceContainer) X(surfaceContainerHigh) X(surfaceContainerHighest) \
    X(pageBackground) X(hairline) X(progressTrack) X(snackBar) X(onSnackBar)
// clang-format on

struct SchemeColors {
    // The brightness the colours were built for; ColorScheme copies it into dark().
    bool dark = false;
// One QColor field per role in the list's order, each an invalid colour until buildTheme fills it.
#define QUILLORY_DECLARE_ROLE(name) QColor name;
    QUILLORY_SCHEME_ROLES(QUILLORY_DECLARE_ROLE)
#undef QUILLORY_DECLARE_ROLE
};

// The complete scheme for light (dark = false) or dark.
SchemeColors buildTheme(bool dark);

// The twelve roles of `C`, one fixed row each.
enum class Role { Accent, AccentSoft, Surface, Sunk, Muted, Info, InfoSoft, Warn, WarnSoft, Live, LiveSoft, Line };
// Returns the row for `role`, taking its dark or light column. The table's row order must match
// the enum above.
QColor roleColor(Role role, bool dark);

// One scheme as a QML value object (`C.scheme.onSurface`, `Theme.light.primary`).
class ColorScheme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read it from Theme or C")
    Q_PROPERTY(bool dark READ dark CONSTANT FINAL)
    // clang-format off
#define QUILLORY_ROLE_PROPERTY(name) Q_PROPERTY(QColor name MEMBER m_##name CONSTANT FINAL)
    QUILLORY_ROLE_PROPERTY(seed) QUILLORY_ROLE_PROPERTY(primary) QUILLORY_ROLE_PROPERTY(onPrimary)
    QUILLORY_ROLE_PROPERTY(primaryContainer) QUILLORY_ROLE_PROPERTY(onPrimaryContainer)
    QUILLORY_ROLE_PROPERTY(secondary) QUILLORY_ROLE_PROPERTY(onSecondary)
    QUILLORY_ROLE_PROPERTY(secondaryContainer) QUILLORY_ROLE_PROPERTY(onSecondaryContainer)
    QUILLORY_ROLE_PROPERTY(tertiary) QUILLORY_ROLE_PROPERTY(onTertiary)
    QUILLORY_ROLE_PROPERTY(tertiaryContainer) QUILLORY_ROLE_PROPERTY(onTertiaryContainer)
    QUILLORY_ROLE_PROPERTY(error) QUILLORY_ROLE_PROPERTY(onError)
    QUILLORY_ROLE_PROPERTY(errorContainer) QUILLORY_ROLE_PROPERTY(onErrorContainer)
    QUILLORY_ROLE_PROPERTY(background) QUILLORY_ROLE_PROPERTY(onBackground)
    QUILLORY_ROLE_PROPERTY(surface) QUILLORY_ROLE_PROPERTY(onSurface)
    QUILLORY_ROLE_PROPERTY(surfaceVariant) QUILLORY_ROLE_PROPERTY(onSurfaceVariant)
    QUILLORY_ROLE_PROPERTY(outline) QUILLORY_ROLE_PROPERTY(outlineVariant)
    QUILLORY_ROLE_PROPERTY(shadow) QUILLORY_ROLE_PROPERTY(scrim)
    QUILLORY_ROLE_PROPERTY(inverseSurface) QUILLORY_ROLE_PROPERTY(inverseOnSurface)
    QUILLORY_ROLE_PROPERTY(inversePrimary) QUILLORY_ROLE_PROPERTY(surfaceDim)
    QUILLORY_ROLE_PROPERTY(surfaceBright) QUILLORY_ROLE_PROPERTY(surfaceContainerLowest)
    QUILLORY_ROLE_PROPERTY(surfaceContainerLow) QUILLORY_ROLE_PROPERTY(surfaceContainer)
    QUILLORY_ROLE_PROPERTY(surfaceContainerHigh) QUILLORY_ROLE_PROPERTY(surfaceContainerHighest)
    QUILLORY_ROLE_PROPERTY(pageBackground) QUILLORY_ROLE_PROPERTY(hairline)
    QUILLORY_ROLE_PROPERTY(progressTrack) QUILLORY_ROLE_PROPERTY(snackBar) QUILLORY_ROLE_PROPERTY(onSnackBar)
#undef QUILLORY_ROLE_PROPERTY
        // clang-format on

        public : explicit ColorScheme(const SchemeColors &colors, QObject *parent = nullptr);
    // Set once from the struct, matching the CONSTANT property.
    bool dark() const
    {
        return m_dark;
    }
    // The whole struct for C++ callers such as CAttached::onSurface; QML reads the per-role
    // properties instead.
    const SchemeColors &colors() const
    {
        return m_colors;
    }

private:
    // Kept beside the per-role copies so that colors() can hand out the struct by reference.
    SchemeColors m_colors;
    bool m_dark;
// One member per role, backing the MEMBER properties; each duplicates the matching field of
// m_colors.
#define QUILLORY_ROLE_MEMBER(name) QColor m_##name;
    QUILLORY_SCHEME_ROLES(QUILLORY_ROLE_MEMBER)
#undef QUILLORY_ROLE_MEMBER
};

} // namespace quillory::app
