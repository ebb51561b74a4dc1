/*
 * Maps a session status string to the colour roles and icon of its pill by exact, case-sensitive
 * comparison. RECORDING and FAILED share the live colours and differ only by icon, and NEW is the
 * one status drawn from the outlined icon font.
 */
#include "status_style.h"

namespace quillory::app {

StatusStyle StatusStyle::of(const QString &status)
{
    if (status == QLatin1String("DONE"))
        return {Role::Accent, Role::AccentSoft, QStringLiteral("check_circle"), false};
    if (status == QLatin1String("RECORDING"))
        return {Role::Live, Role::LiveSoft, QStringLiteral("fiber_manual_record"), false};
    if (status == QLatin1String("FAILED"))
        return {Role::Live, Role::LiveSoft, QStringLiteral("error_outline"), false};
    if (status == QLatin1String("QUEUED"))
        return {Role::Muted, Role::Sunk, QStringLiteral("schedule"), false};
    if (status == QLatin1String("NEW"))
        return {Role::Muted, Role::Sunk, QStringLiteral("mic_off"), true};
    return {Role::Info, Role::InfoSoft, QStringLiteral("autorenew"), false};
}

} // namespace quillory::app
