#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;

namespace quillory::app {

// Fetches addresses the service hands out (files, view information) the way
// an image loader would: a plain GET without the service's token, time zone
// or language headers, and without a disk cache.
class MediaFetch {
public:
    struct Reply {
        int status = 0; // 0: no response
        QByteArray body;
    };
    // The body of a small resource (view information).
    static QCoro::Task<Reply> get(QUrl url);
    // Streams the resource into `path` (created with mode 0600, replaced when
    // it exists). True on status 200 with the whole body written; on any
    // failure the partial file is removed.
    static QCoro::Task<bool> download(QUrl url, QString path);

private:
    static QNetworkAccessManager &net();
};

} // namespace quillory::app
