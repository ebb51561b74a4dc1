/*
 * Maps event kind strings to the choice list, icons and palettes, and builds the event page's
 * arguments from a record map. Lookups of unknown kinds fall back: kindIcon to the EVENT icon,
 * kindPalette to "accent". eventPageArgs accepts either "kind" or "eventKind", so maps that use
 * either key open the page the same way.
 */
#include "event_kinds.h"

#include <QHash>

namespace quillory::app {
namespace {
const QString kEvent = QStringLiteral("EVENT");

QString textOf(const QVariantMap &map, const QString &key)
{
    const QVariant value = map.value(key);
    // Only real strings pass; a number or null becomes "", unlike the form's textOf, which
    // converts any non-null value.
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}
} // namespace

const QStringList &eventKinds()
{
    // A fixed order, built on the first call and shared after.
    static const QStringList kinds{QStringLiteral("MEETING"), QStringLiteral("EVENT"), QStringLiteral("INTERVIEW"),
        QStringLiteral("STUDY"), QStringLiteral("CONVERSATION"), QStringLiteral("PERSONAL"), QStringLiteral("OTHER")};
    return kinds;
}

QString kindIcon(const QString &kind)
{
    static const QHash<QString, QString> icons{
        {QStringLiteral("MEETING"), QStringLiteral("groups_outlined")},
        {QStringLiteral("EVENT"), QStringLiteral("event_outlined")},
        {QStringLiteral("INTERVIEW"), QStringLiteral("record_voice_over_outlined")},
        {QStringLiteral("STUDY"), QStringLiteral("school_outlined")},
        {QStringLiteral("CONVERSATION"), QStringLiteral("chat_bubble_outline")},
        {QStringLiteral("PERSONAL"), QStringLiteral("book_outlined")},
        {QStringLiteral("OTHER"), QStringLiteral("keyboard_control")},
    };
    // An unknown or empty kind gets the EVENT icon: "WORKSHOP" gives event_outlined.
    return icons.value(kind, icons.value(kEvent));
}

QString kindPalette(const QString &kind)
{
    if (kind == QLatin1String("MEETING"))
        return QStringLiteral("info");
    if (kind == QLatin1String("INTERVIEW"))
        return QStringLiteral("interview");
    // Every kind other than MEETING and INTERVIEW, unknown ones included, uses accent.
    return QStringLiteral("accent");
}

QVariantMap eventPageArgs(const QVariantMap &map)
{
    // "kind" wins when present and not null; otherwise "eventKind" is used. Example: {eventKind:
    // "MEETING"} gives single = isSingleKind("MEETING").
    const QVariant kind = map.contains(QStringLiteral("kind")) && !map.value(QStringLiteral("kind")).isNull()
        ? map.value(QStringLiteral("kind"))
        : map.value(QStringLiteral("eventKind"));
    const QVariant name = map.value(QStringLiteral("name"));
    return {
        {QStringLiteral("id"), textOf(map, QStringLiteral("id"))},
        {QStringLiteral("name"), name.isNull() || !name.isValid() ? QString() : name.toString()},
        {QStringLiteral("single"), kind.typeId() == QMetaType::QString && isSingleKind(kind.toString())},
    };
}

} // namespace quillory::app
