#include "event_rules.h"

#include "event_dates.h"
#include "event_kinds.h"

namespace quillory::app {

QStringList EventRules::kinds() const
{
    return eventKinds();
}

QString EventRules::fmtDate(const QVariant &text, const QString &lang) const
{
    return app::fmtDate(text, lang);
}

bool EventRules::isSingleKind(const QString &kind) const
{
    return app::isSingleKind(kind);
}

QString EventRules::kindIcon(const QString &kind) const
{
    return app::kindIcon(kind);
}

QString EventRules::kindPalette(const QString &kind) const
{
    return app::kindPalette(kind);
}

QVariantMap EventRules::eventPageArgs(const QVariantMap &map) const
{
    return app::eventPageArgs(map);
}

} // namespace quillory::app
