/*
 * Derives what a document looks like in lists and previews from its kind and name: icon, colour
 * role, size and date line, and the way the preview shows it. previewPlan chooses among secure,
 * PDF, image, office viewer and external download, and the helpers build the download and viewer
 * addresses it returns. DocRules repeats these rules for QML by rebuilding a DocumentRecord from
 * each map it is given.
 */
#include "doc_rules.h"

#include "api.h"
#include "app_services.h"
#include "event_dates.h"
#include "i18n.h"
#include "json_numbers.h"
#include "shorthands.h"

#include <QRegularExpression>

#include <cmath>

#ifndef QUILLORY_OFFICE_VIEWER
// With no build setting the viewer is empty, so office documents show as External unless the
// environment variable is set.
#define QUILLORY_OFFICE_VIEWER ""
#endif

namespace quillory::app {
QString docKindName(DocKind::Kind kind)
{
    switch (kind) {
    case DocKind::Pdf:
        return QStringLiteral("pdf");
    case DocKind::Image:
        return QStringLiteral("image");
    case DocKind::Office:
        return QStringLiteral("office");
    case DocKind::Media:
        return QStringLiteral("media");
    case DocKind::Other:
        break;
    }
    return QStringLiteral("other");
}

QString docIconName(const DocumentRecord &doc)
{
    switch (docKind(doc)) {
    case DocKind::Pdf:
        return QStringLiteral("picture_as_pdf");
    case DocKind::Image:
        return QStringLiteral("image");
    case DocKind::Office: {
        // The name is lowered first, so "Budget.XLSX" and "deck.ppt" match: the optional x accepts
        // both old and new extensions.
        const QString name = doc.name.toLower();
        static const QRegularExpression table(QStringLiteral("\\.xlsx?$"));
        static const QRegularExpression slides(QStringLiteral("\\.pptx?$"));
        if (table.match(name).hasMatch())
            return QStringLiteral("table_chart");
        if (slides.match(name).hasMatch())
            return QStringLiteral("slideshow");
        return QStringLiteral("description");
    }
    case DocKind::Media:
        return QStringLiteral("play_circle");
    case DocKind::Other:
        break;
    }
    return QStringLiteral("insert_drive_file");
}

bool docIconOutlined(const DocumentRecord &doc)
{
    // Only the PDF icon is filled; every other kind uses the outlined icon.
    return docKind(doc) != DocKind::Pdf;
}

QString docIconRole(const DocumentRecord &doc)
{
    switch (docKind(doc)) {
    case DocKind::Pdf:
        return QStringLiteral("live");
    case DocKind::Image:
    case DocKind::Office:
        return QStringLiteral("info");
    case DocKind::Media:
        return QStringLiteral("accent");
    case DocKind::Other:
        break;
    }
    return QStringLiteral("muted");
}

QString fmtSize(double bytes)
{
    constexpr double kMiB = 1048576.0;
    // Negative, infinite and NaN sizes read as 0, which gives "0 KB".
    if (!std::isfinite(bytes) || bytes < 0)
        bytes = 0;
    // Below one MiB the size is whole KB rounded up: 1536 bytes give ceil(1.5) = "2 KB", and
    // 1048575 bytes give "1024 KB".
    if (bytes >= kMiB) {
        // Tenths rounded half away from zero (printf would round to even).
        const double tenths = std::round(bytes / kMiB * 10.0);
        return QString::number(tenths / 10.0, 'f', 1) + QStringLiteral(" MB");
    }
    return QString::number(qint64(std::ceil(bytes / 1024.0))) + QStringLiteral(" KB");
}

QString docSubtitle(const DocumentRecord &doc, bool withSource)
{
    QString line = fmtSize(doc.size) + QStringLiteral(" · ") + fmtDate(doc.createdAt);
    // The source note appears only when the caller asks for it and the record says it came from a
    // link.
    if (withSource && doc.fromLink())
        line += QStringLiteral(" · ") + tr(QStringLiteral("doc_via_link"));
    return line;
}

bool isWebLink(const QString &value)
{
    static const QRegularExpression link(QStringLiteral("^https?://"), QRegularExpression::CaseInsensitiveOption);
    return link.match(value).hasMatch();
}

QString downloadAddress(const QString &address)
{
    // The query is tested on the parsed address: "f?a=1" becomes "f?a=1&download=1" and "f"
    // becomes "f?download=1".
    return address + (QUrl(address).hasQuery() ? QStringLiteral("&download=1") : QStringLiteral("?download=1"));
}

QString officeViewerAddress(const QString &viewer, const QString &address)
{
    // The whole address is percent-encoded, slashes and colons included, so that it stays one
    // value when appended to the viewer's address.
    return viewer + QString::fromLatin1(QUrl::toPercentEncoding(address));
}

QString officeViewer()
{
    // The environment is checked for presence, so setting the variable to empty turns the viewer
    // off even when the build sets one.
    if (qEnvironmentVariableIsSet("QUILLORY_OFFICE_VIEWER"))
        return qEnvironmentVariable("QUILLORY_OFFICE_VIEWER");
    return QStringLiteral(QUILLORY_OFFICE_VIEWER);
}

PreviewPlan previewPlan(const DocumentRecord &doc, const QString &absolute, const QString &viewer, bool webBlocked)
{
    PreviewPlan plan;
    // View-only documents and documents without a url return Secure with every address left empty.
    if (doc.viewOnly || doc.url.isEmpty()) {
        plan.body = PreviewPlan::Secure;
        return plan;
    }
    plan.address = absolute;
    switch (docKind(doc)) {
    case DocKind::Pdf:
        plan.body = PreviewPlan::Pdf;
        return plan;
    case DocKind::Image:
        plan.body = PreviewPlan::Image;
        return plan;
    case DocKind::Office:
        // With a viewer configured but web views blocked, the document falls through to External
        // with a reason; with no viewer at all it is External without one.
        if (!viewer.isEmpty() && webBlocked) {
            plan.reasonKey = QStringLiteral("office_blocked_root");
            break;
        }
        if (!viewer.isEmpty()) {
            plan.body = PreviewPlan::Office;
            plan.officeAddress = officeViewerAddress(viewer, absolute);
            return plan;
        }
        break;
    case DocKind::Media:
    case DocKind::Other:
        break;
    }
    // Media, other kinds and office documents that are not shown here all end as an External
    // download of the same absolute address.
    plan.body = PreviewPlan::External;
    plan.downloadAddress = downloadAddress(absolute);
    return plan;
}

ViewInfo readViewInfo(const QJsonObject &info)
{
    ViewInfo view;
    const QJsonValue supported = info.value(QLatin1String("supported"));
    view.supported = supported.isBool() && supported.toBool();
    // The page count is capped at 100000, whatever integerOf returns.
    view.pages = int(qMin<qint64>(integerOf(info.value(QLatin1String("pages")), 0, 0, INT_MAX), 100000));
    return view;
}

QString pageAddress(const QString &pageTemplate, int page)
{
    QString address = pageTemplate;
    // Every "{n}" is replaced, so a template that names the page twice gets the number in both
    // places.
    return address.replace(QStringLiteral("{n}"), QString::number(page));
}

namespace {
// QML hands out documents as variant maps; each call below parses the map again into a record.
DocumentRecord record(const QVariantMap &doc)
{
    return DocumentRecord::fromJson(QJsonObject::fromVariantMap(doc));
}
} // namespace

QString DocRules::kind(const QVariantMap &doc) const
{
    return docKindName(docKind(record(doc)));
}

QString DocRules::icon(const QVariantMap &doc) const
{
    return docIconName(record(doc));
}

bool DocRules::iconOutlined(const QVariantMap &doc) const
{
    return docIconOutlined(record(doc));
}

QString DocRules::iconRole(const QVariantMap &doc) const
{
    return docIconRole(record(doc));
}

QString DocRules::subtitle(const QVariantMap &doc, bool withSource) const
{
    return docSubtitle(record(doc), withSource);
}

QString DocRules::thumbnail(const QVariantMap &doc) const
{
    const DocumentRecord d = record(doc);
    const QString url = d.url;
    // Only images with a url get a thumbnail; the address is made absolute through the current
    // services' Api.
    if (docKind(d) != DocKind::Image || url.isEmpty())
        return {};
    return services().api().absUrl(url);
}

} // namespace quillory::app
