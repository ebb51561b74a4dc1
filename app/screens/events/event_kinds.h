#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "event_record.h"

namespace quillory::app {

// The seven event kinds in the order of the kind picker.
const QStringList &eventKinds();

// Material icon name of a kind; the "EVENT" icon for any other value.
QString kindIcon(const QString &kind);

// Palette of a kind's chip: "info" (meeting), "interview" or "accent".
QString kindPalette(const QString &kind);

// The arguments of the event page for any map that points to an event:
// {id, name, single}. `single` follows `kind`, or `eventKind` when the map
// has no `kind`. `id` is empty when the map carries no text id.
QVariantMap eventPageArgs(const QVariantMap &map);

} // namespace quillory::app
