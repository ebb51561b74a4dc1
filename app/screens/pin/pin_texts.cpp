/*
 * Builds the PIN screens' user-facing texts and the fixed list of auto-lock delays, using
 * translation keys with named placeholders.
 */
#include "pin_texts.h"

#include "i18n.h"
#include "shorthands.h"

namespace quillory::app {

QString refusedPinText(int triesLeft, int waitSec)
{
    // A running lock-out takes precedence over the tries count: (2, 30) gives the wait text with
    // 30 seconds.
    if (waitSec > 0)
        return tr(QStringLiteral("pin_wait"), {{QStringLiteral("s"), waitSec}});
    return tr(QStringLiteral("pin_wrong"), {{QStringLiteral("n"), triesLeft}});
}

QList<int> autoLockChoices()
{
    return {0, 1, 5, 15};
}

QString autoLockLabel(int minutes)
{
    if (minutes == 0)
        return tr(QStringLiteral("app_lock_auto_now"));
    return tr(QStringLiteral("app_lock_auto_min"), {{QStringLiteral("n"), minutes}});
}

} // namespace quillory::app
