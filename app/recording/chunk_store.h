#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace quillory::app {

struct QueuedChunk;

// A session's finish request kept on disk until every chunk of the session
// was confirmed.
struct KeptFinish {
    QString sessionId;
    int seconds = 0;
    QString user;
};

// The files of one session's folder, as a later run finds them:
//   c<idx>.m4a + c<idx>.json   a closed chunk and its record
//   finish.json                the kept finish request
//   session.json               who recorded the session here, and the
//                              largest chunk index the service confirmed
namespace chunk_store {

constexpr qint64 minChunkBytes = 1000; // smaller chunks hold no usable audio

// A folder of ours: made when missing, a real directory, closed to others.
bool ownerOnlyDir(const QString &path);
// Written whole or not at all.
bool writeJson(const QString &path, const QJsonObject &object);
// The object in the file; empty when it is missing or not an object.
QJsonObject readJson(const QString &path);

QString recordPath(const QString &chunkPath);
QString finishPath(const QString &dir);
QString markerPath(const QString &dir);
QString chunkPath(const QString &dir, int idx);

// Notes (or refreshes) that the session was recorded here, and the largest
// confirmed index when `sentIdx` is not negative.
void mark(const QString &dir, const QString &sessionId, const QString &user, int sentIdx = -1);

struct Folder {
    QString sessionId; // from the records; empty when none names it
    QString user;
    QList<QueuedChunk> chunks; // every chunk with audio and a record, by index
    std::optional<KeptFinish> finish;
    bool marked = false; // session.json is there
    int sentIdx = -1; // the largest confirmed index
    int lastIdx = -1; // the largest index sent or on disk
};

// Reads one session's folder. With `clean`, what a crash or a full disk
// left is mended first, each with a log line: a record without its audio
// and a chunk too short to hold audio are removed; a chunk with audio but
// no record gets one (its start second reckoned from its neighbours, 30 s
// per index); a folder left empty is removed.
Folder scan(const QString &dir, bool clean);

} // namespace chunk_store
} // namespace quillory::app
