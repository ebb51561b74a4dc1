#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace quillory::app {

// One passage of a transcript that matched a search.
struct SearchHit {
    QString title;
    QString event;
    // Time of the passage in the recording, ready to show.
    QString ts;
    QString snippet;
    QString sessionId;
    // Where the passage begins; none when the reply has no whole number.
    std::optional<qint64> startSec;

    static SearchHit fromJson(const QJsonObject &json);
};

} // namespace quillory::app
