/*
 * Builds a DocumentRecord from the service's JSON and sorts it into a DocKind. fromJson reads each
 * member through the record_fields helpers: ids, names and people as loose text, and types and
 * addresses as strict text. docKind then works only from the record's mime and name.
 */
#include "document_record.h"

#include "record_fields.h"

#include <QRegularExpression>

namespace quillory::app {

DocumentRecord DocumentRecord::fromJson(const QJsonObject &o)
{
    DocumentRecord d;
    d.id = textOf(o.value(QLatin1String("id")));
    d.name = textOf(o.value(QLatin1String("name")));
    d.mime = strictText(o, "mime");
    d.size = numberOf(o, "size");
    d.url = strictText(o, "url");
    const QJsonValue created = o.value(QLatin1String("createdAt"));
    // A null QVariant stands for an absent or null date, so the views can tell no date from an
    // unreadable one.
    d.createdAt = isSet(created) ? created.toVariant() : QVariant::fromValue(nullptr);
    d.source = strictText(o, "source");
    d.sourceUrl = strictText(o, "sourceUrl");
    // toBool gives false for any non-boolean, so a text "true" or the number 1 leaves the flag
    // unset.
    d.viewOnly = o.value(QLatin1String("viewOnly")).toBool();
    const QJsonValue view = o.value(QLatin1String("view"));
    // A view member that is not a map leaves view empty. Inside a map, a non-text info or page
    // reads as "".
    if (view.isObject())
        d.view = DocView{strictText(view.toObject(), "info"), strictText(view.toObject(), "page")};
    d.eventId = textOf(o.value(QLatin1String("eventId")));
    d.event = textOf(o.value(QLatin1String("event")));
    d.eventKind = strictText(o, "eventKind");
    d.shared = o.value(QLatin1String("shared")).toBool();
    d.sharedBy = textOf(o.value(QLatin1String("sharedBy")));
    d.creator = textOf(o.value(QLatin1String("creator")));
    d.sharedVia = optionalText(o, "sharedVia");
    d.canShare = o.value(QLatin1String("canShare")).toBool();
    d.raw = o;
    return d;
}

DocKind::Kind docKind(const DocumentRecord &doc)
{
    static const QRegularExpression officeName(QStringLiteral("\\.(docx?|xlsx?|pptx?)$"));
    const QString &mime = doc.mime;
    const QString name = doc.name.toLower();
    // PDF wins over every later check: a file named "scan.pdf" with mime image/png is a Pdf.
    if (mime == QLatin1String("application/pdf") || name.endsWith(QLatin1String(".pdf")))
        return DocKind::Pdf;
    if (mime.startsWith(QLatin1String("image/")))
        return DocKind::Image;
    // Case-sensitive, as the service writes these types.
    for (const char *marker : {"officedocument", "msword", "ms-excel", "ms-powerpoint"}) {
        if (mime.contains(QLatin1String(marker)))
            return DocKind::Office;
    }
    // The name was lowercased above, so "Report.DOCX" matches even though the pattern itself is
    // case-sensitive.
    if (officeName.match(name).hasMatch())
        return DocKind::Office;
    // Media is tested after Office, so a video type whose name ends in .pptx counts as Office.
    if (mime.startsWith(QLatin1String("video/")) || mime.startsWith(QLatin1String("audio/")))
        return DocKind::Media;
    return DocKind::Other;
}

} // namespace quillory::app
