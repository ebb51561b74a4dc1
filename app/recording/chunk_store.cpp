/*
 * The chunk_store functions keep the on-disk layout of one session folder: owner-only folders,
 * atomically written JSON records, and path helpers naming c<idx>.m4a, c<idx>.json, finish.json
 * and session.json. scan reads one folder into a Folder: the marker's session, user and sent
 * index, the chunks having both audio and a matching record, the largest index known, and a kept
 * finish. With `clean` it also mends the folder on the way: records without audio go, audio no
 * larger than minChunkBytes goes, other unrecorded audio gets a record with a reckoned start, and
 * a folder left empty is removed.
 */
#include "chunk_store.h"

#include "app_log.h"
#include "chunk_queue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QMap>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>

namespace quillory::app::chunk_store {
namespace {
constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr int kChunkSec = 30; // a chunk rotates every 30 s

// c<idx>.m4a or c<idx>.json: the index, or -1.
int indexOf(const QString &name, const QLatin1String &suffix)
{
    // At most 9 digits, so toInt cannot overflow; the suffix is checked after the match, and
    // "c3.m4a.open" fails the $ anchor.
    static const QRegularExpression re(QStringLiteral("^c(\\d{1,9})\\.(m4a|json)$"));
    const auto m = re.match(name);
    if (!m.hasMatch() || m.captured(2) != suffix)
        return -1;
    return m.captured(1).toInt();
}

QJsonObject chunkRecord(const QueuedChunk &c)
{
    return {{QStringLiteral("session"), c.sessionId}, {QStringLiteral("idx"), c.idx},
        {QStringLiteral("start"), c.start}, {QStringLiteral("user"), c.user}};
}

// The start second of a chunk whose record was lost: its neighbours'
// starts, 30 s per index between them.
int reckonStart(const QMap<int, int> &starts, int idx)
{
    // upperBound gives the first known index above idx, so its predecessor is the nearest known
    // index at or below it: starts {2:60, 5:150} and idx 3 give 60 + 30 * 1 = 90.
    auto after = starts.upperBound(idx);
    if (after != starts.begin()) {
        auto before = std::prev(after);
        return before.value() + kChunkSec * (idx - before.key());
    }
    // Only later neighbours: count back from the nearest one, clamped at 0, so {4:100} and idx 0
    // give max(0, 100 - 120) = 0.
    if (after != starts.end())
        return std::max(0, after.value() - kChunkSec * (after.key() - idx));
    // Nothing known: the chunk is placed as if chunk 0 began at second 0.
    return kChunkSec * idx;
}
} // namespace

bool ownerOnlyDir(const QString &path)
{
    const QFileInfo info(path);
    // A symlink is refused before anything else, so permissions are never set on whatever it
    // points to.
    if (info.isSymLink())
        return false;
    if (!info.exists() && !QDir().mkpath(path))
        return false;
    // Checked again with a fresh QFileInfo, since `info` was taken before mkpath; an existing
    // plain file fails here.
    if (!QFileInfo(path).isDir())
        return false;
    return QFile::setPermissions(path, kOwnerOnly);
}

bool writeJson(const QString &path, const QJsonObject &object)
{
    // QSaveFile replaces `path` only at commit, so a reader sees the old record or the whole new
    // one, never half of either.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(object).toJson(QJsonDocument::Compact)) < 0)
        return false;
    return file.commit();
}

QJsonObject readJson(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &error);
    // A missing, unreadable or malformed file yields an empty object, so callers fall back to the
    // defaults passed to toInt and toString.
    return error.error == QJsonParseError::NoError ? doc.object() : QJsonObject();
}

QString recordPath(const QString &chunkPath)
{
    QString p = chunkPath;
    if (p.endsWith(QLatin1String(".m4a")))
        p.chop(4);
    return p + QStringLiteral(".json");
}

QString finishPath(const QString &dir)
{
    return dir + QStringLiteral("/finish.json");
}

QString markerPath(const QString &dir)
{
    return dir + QStringLiteral("/session.json");
}

QString chunkPath(const QString &dir, int idx)
{
    return dir + QStringLiteral("/c%1.m4a").arg(idx);
}

void mark(const QString &dir, const QString &sessionId, const QString &user, int sentIdx)
{
    const QString path = markerPath(dir);
    QJsonObject o = readJson(path);
    // The sent index only grows: stored 4 and called with 2 keeps 4.
    const int before = o.value(QStringLiteral("sent")).toInt(-1);
    const QJsonObject want{{QStringLiteral("session"), sessionId}, {QStringLiteral("user"), user},
        {QStringLiteral("sent"), std::max(before, sentIdx)}};
    // Unchanged content is not rewritten, so repeated calls only cost a read.
    if (o == want)
        return;
    if (!writeJson(path, want))
        qCWarning(lcRecording) << "the record of session" << sessionId << "could not be written";
}

Folder scan(const QString &dir, bool clean)
{
    Folder out;
    const QDir d(dir);
    const QJsonObject marker = readJson(markerPath(dir));
    // Set from the file's existence, so a marker that does not parse still counts.
    out.marked = QFile::exists(markerPath(dir));
    out.sessionId = marker.value(QStringLiteral("session")).toString();
    out.user = marker.value(QStringLiteral("user")).toString();
    out.sentIdx = marker.value(QStringLiteral("sent")).toInt(-1);

    QMap<int, QJsonObject> records;
    QMap<int, qint64> audio; // index -> bytes
    for (const QFileInfo &f : d.entryInfoList({QStringLiteral("c*")}, QDir::Files)) {
        if (int i = indexOf(f.fileName(), QLatin1String("json")); i >= 0) {
            const QJsonObject o = readJson(f.filePath());
            // A record whose idx disagrees with its file name is treated as missing; under `clean`
            // its audio may then get a new record over it.
            if (o.value(QStringLiteral("idx")).toInt(-1) == i)
                records.insert(i, o);
        } else if (int j = indexOf(f.fileName(), QLatin1String("m4a")); j >= 0) {
            audio.insert(j, f.size());
        }
    }
    // QMap iterates in index order, so the lowest-indexed record fills whatever the marker left
    // blank.
    for (const QJsonObject &o : records) {
        if (out.sessionId.isEmpty())
            out.sessionId = o.value(QStringLiteral("session")).toString();
        if (out.user.isEmpty())
            out.user = o.value(QStringLiteral("user")).toString();
    }
    if (out.sessionId.isEmpty())
        out.sessionId = QUrl::fromPercentEncoding(QFileInfo(dir).fileName().toUtf8());

    if (clean) {
        // Records without audio go first, so the starts below come only from chunks still on disk.
        for (auto it = records.begin(); it != records.end();) {
            if (audio.contains(it.key())) {
                ++it;
                continue;
            }
            qCInfo(lcRecording) << "chunk" << it.key() << "of session" << out.sessionId
                                << "has no audio left: its record is removed";
            QFile::remove(recordPath(chunkPath(dir, it.key())));
            it = records.erase(it);
        }
        QMap<int, int> starts;
        for (auto it = records.cbegin(); it != records.cend(); ++it)
            starts.insert(it.key(), it.value().value(QStringLiteral("start")).toInt());
        for (auto it = audio.begin(); it != audio.end();) {
            if (records.contains(it.key())) {
                ++it;
                continue;
            }
            const QString path = chunkPath(dir, it.key());
            // Still marked as being written: the interrupted-chunk repair
            // decides about it, not this.
            if (QFile::exists(path + QStringLiteral(".open"))) {
                ++it;
                continue;
            }
            if (it.value() <= minChunkBytes) {
                qCInfo(lcRecording) << "chunk" << it.key() << "of session" << out.sessionId << "holds" << it.value()
                                    << "bytes, no audio to send: removed";
                QFile::remove(path);
                it = audio.erase(it);
                continue;
            }
            // Without a user the chunk could not be sent for anyone; it stays on disk unrecorded.
            if (out.user.isEmpty()) {
                qCWarning(lcRecording) << "chunk" << it.key() << "of session" << out.sessionId
                                       << "has no record and no known user: kept, not sent";
                ++it;
                continue;
            }
            QueuedChunk c;
            c.sessionId = out.sessionId;
            c.idx = it.key();
            c.start = reckonStart(starts, c.idx);
            c.user = out.user;
            const QJsonObject rec = chunkRecord(c);
            // On a failed write the chunk stays unrecorded and is not returned. Since audio
            // iterates upward, inserting its start lets the next orphan reckon from it: record 2
            // at 60 and orphans 3 and 4 give 90, then 120.
            if (writeJson(recordPath(path), rec)) {
                qCInfo(lcRecording) << "chunk" << c.idx << "of session" << out.sessionId
                                    << "had no record: it is sent with start" << c.start;
                records.insert(c.idx, rec);
                starts.insert(c.idx, c.start);
            }
            ++it;
        }
    }

    // Only indices with both a record and audio are returned, in index order and marked restored;
    // a record with an empty session is skipped.
    for (auto it = records.cbegin(); it != records.cend(); ++it) {
        if (!audio.contains(it.key()))
            continue;
        QueuedChunk c;
        c.sessionId = it.value().value(QStringLiteral("session")).toString();
        c.idx = it.key();
        c.start = it.value().value(QStringLiteral("start")).toInt();
        c.user = it.value().value(QStringLiteral("user")).toString();
        c.path = chunkPath(dir, c.idx);
        c.restored = true;
        if (!c.sessionId.isEmpty())
            out.chunks.append(c);
    }
    // Without `clean`, records whose audio is gone still raise lastIdx.
    out.lastIdx = out.sentIdx;
    if (!audio.isEmpty())
        out.lastIdx = std::max(out.lastIdx, audio.lastKey());
    if (!records.isEmpty())
        out.lastIdx = std::max(out.lastIdx, records.lastKey());

    const QJsonObject f = readJson(finishPath(dir));
    // A finish counts only with a durationSec field; its session falls back to the folder's.
    if (f.contains(QStringLiteral("durationSec"))) {
        out.finish = KeptFinish{f.value(QStringLiteral("session")).toString(),
            f.value(QStringLiteral("durationSec")).toInt(), f.value(QStringLiteral("user")).toString()};
        if (out.finish->sessionId.isEmpty())
            out.finish->sessionId = out.sessionId;
    }

    // Hidden and system entries count as content, and rmdir removes only an empty folder.
    if (clean && QDir(dir).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        qCInfo(lcRecording) << "the empty folder of session" << out.sessionId << "is removed";
        QDir().rmdir(dir);
    }
    return out;
}

} // namespace quillory::app::chunk_store
