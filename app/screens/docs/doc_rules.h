#pragma once

#include "document_record.h"
#include "shorthands.h"

#include <QJsonObject>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QUrl>
#include <QVariantMap>

namespace quillory::app {

QString docKindName(DocKind::Kind kind);
// Icon name (outlined where the design says so) and colour role of a document.
QString docIconName(const DocumentRecord &doc);
bool docIconOutlined(const DocumentRecord &doc);
QString docIconRole(const DocumentRecord &doc);
// "0 KB", "1 KB", "1024 KB", "1.0 MB": whole KB rounded up, MB to one decimal.
QString fmtSize(double bytes);
// fmtSize · fmtDate, and " · " tr("doc_via_link") for a document from a link.
QString docSubtitle(const DocumentRecord &doc, bool withSource);

// A link the user may import: http or https, any letter case.
bool isWebLink(const QString &text);

// How the preview shows one document.
struct PreviewPlan {
    enum Body { Secure, Pdf, Image, Office, External };
    Body body = External;
    // The file's absolute address (empty for Secure).
    QString address;
    // Office: the viewer's page with the address as its `src`; empty when no
    // viewer is configured (the document then shows as External).
    QString officeAddress;
    // External: the address that downloads the file.
    QString downloadAddress;
    // External: the key of a line that says why an office document is not
    // shown here (the web engine may not run); empty otherwise.
    QString reasonKey;
};
// `absolute` is Api::absUrl of the document's url; `viewer` the office viewer's
// embed address; `webBlocked` that no web view may start (WebEngineGate).
PreviewPlan previewPlan(
    const DocumentRecord &doc, const QString &absolute, const QString &viewer, bool webBlocked = false);
// The download form of an address: "&download=1" after a query, else "?download=1".
QString downloadAddress(const QString &address);
// The office viewer's page for a document address (encoded as one URI component).
QString officeViewerAddress(const QString &viewer, const QString &address);
// The configured office viewer: QUILLORY_OFFICE_VIEWER from the environment, else the build setting.
QString officeViewer();

// The view information of a view-only document: pages cut to a whole number, at least 0.
struct ViewInfo {
    bool supported = false;
    int pages = 0;
};
ViewInfo readViewInfo(const QJsonObject &info);
// The page template with every "{n}" replaced by `page` (counted from 1).
QString pageAddress(const QString &pageTemplate, int page);

// The rules above for QML, on the document maps the lists hand out.
class DocRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE QString kind(const QVariantMap &doc) const;
    Q_INVOKABLE QString icon(const QVariantMap &doc) const;
    Q_INVOKABLE bool iconOutlined(const QVariantMap &doc) const;
    Q_INVOKABLE QString iconRole(const QVariantMap &doc) const;
    Q_INVOKABLE QString size(double bytes) const { return fmtSize(bytes); }
    Q_INVOKABLE QString subtitle(const QVariantMap &doc, bool withSource) const;
    // The image thumbnail's address, "" when the document shows its icon.
    Q_INVOKABLE QString thumbnail(const QVariantMap &doc) const;
};

} // namespace quillory::app
