#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace quillory::app {

// One transcript segment. Absent or non-number times read as 0; the text
// takes any scalar.
struct Segment {
    int idx = 0;
    int startSec = 0;
    int endSec = 0;
    QString text;

    bool operator==(const Segment &) const = default;
    static Segment fromJson(const QJsonObject &o);
};

// The segments whose text is not empty, in list order: what the lists show.
QList<Segment> segmentsWithText(const QJsonArray &segments);

} // namespace quillory::app
