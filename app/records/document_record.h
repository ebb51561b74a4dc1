#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

namespace quillory::app {

// What a document is, for its icon and for how it is previewed. Registered
// for QML as `DocKind` by the app.
namespace DocKind {
Q_NAMESPACE
enum Kind {
    Pdf,
    Image,
    Office,
    Media,
    Other,
};
Q_ENUM_NS(Kind)
} // namespace DocKind

// Where the service renders page images of a view-only document.
struct DocView {
    // Address of the view information (`supported`, `pages`).
    QString info;
    // Address of one page image; "{n}" stands for the page number.
    QString page;
};

// A document as the service sends it; the client never writes one. Ids,
// names and people take any scalar; the type, addresses and the link source
// count only as texts, flags only as true booleans. `raw` is the record
// itself, handed on unchanged to the views.
struct DocumentRecord {
    QString id;
    QString name;
    QString mime;
    // Bytes; 0 when absent or not a number.
    double size = 0;
    QString url;
    // As sent (null when absent), since an unreadable date is shown as one.
    QVariant createdAt;
    QString source;
    QString sourceUrl;
    bool viewOnly = false;
    // None when `view` is not a map.
    std::optional<DocView> view;
    // "" for a document of no event.
    QString eventId;
    QString event;
    QString eventKind;
    bool shared = false;
    QString sharedBy;
    QString creator;
    // None when null or absent; "file" when the file itself was shared.
    std::optional<QString> sharedVia;
    bool canShare = false;
    QJsonObject raw;

    static DocumentRecord fromJson(const QJsonObject &o);

    bool fromLink() const { return source == QLatin1String("url"); }
    bool hasEvent() const { return !eventId.isEmpty(); }
    bool sharedAsFile() const { return sharedVia == QLatin1String("file"); }
};

// The kind by media type first, then by the name's extension.
DocKind::Kind docKind(const DocumentRecord &doc);

} // namespace quillory::app
