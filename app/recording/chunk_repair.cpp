#include "chunk_repair.h"

#include "app_log.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QtEndian>

namespace quillory::app {
namespace {

QString recordPathOf(const QString &chunkPath)
{
    QString p = chunkPath;
    if (p.endsWith(QLatin1String(".m4a")))
        p.chop(4);
    return p + QStringLiteral(".json");
}

QString markPathOf(const QString &chunkPath)
{
    return chunkPath + QStringLiteral(".open");
}

struct Box {
    QByteArray type;
    qint64 end = 0; // offset just past the box
};

// The top-level box at `at`, or none when its header is cut off or bogus.
std::optional<Box> readBox(QFile &file, qint64 at, qint64 size)
{
    if (at + 8 > size || !file.seek(at))
        return std::nullopt;
    const QByteArray head = file.read(16);
    if (head.size() < 8)
        return std::nullopt;
    qint64 length = qFromBigEndian<quint32>(head.constData());
    qint64 header = 8;
    if (length == 1) {
        if (head.size() < 16)
            return std::nullopt;
        length = qint64(qFromBigEndian<quint64>(head.constData() + 8));
        header = 16;
    }
    // 0 ("to the end of the file") is what a writer leaves before it knows
    // the size: such a box is never known to be whole.
    if (length < header)
        return std::nullopt;
    return Box{head.mid(4, 4), at + length};
}

QJsonObject recordOf(const QueuedChunk &chunk)
{
    return {{QStringLiteral("session"), chunk.sessionId}, {QStringLiteral("idx"), chunk.idx},
        {QStringLiteral("start"), chunk.start}, {QStringLiteral("user"), chunk.user}};
}

} // namespace

ChunkRepair repairChunk(const QString &path)
{
    ChunkRepair out;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) {
        qCWarning(lcRecording) << "chunk file cannot be opened for repair:" << file.errorString();
        return out;
    }
    const qint64 size = file.size();
    out.bytes = size;
    qint64 at = 0;
    qint64 good = 0; // end of the last whole box that keeps the file playable
    bool header = false; // a moov seen
    bool fragments = false; // a whole moof + mdat seen after it
    bool loose = false; // audio data outside fragments (an unfragmented file)
    bool moof = false; // a whole fragment header waits for its data
    bool first = true;
    while (auto box = readBox(file, at, size)) {
        if (box->end > size)
            break; // cut off
        if (first && box->type != "ftyp")
            return out; // not an MP4 file
        first = false;
        if (box->type == "moof") {
            moof = true;
        } else if (box->type == "mdat" && moof) {
            // A fragment plays once both its header and its data are whole.
            fragments = fragments || header;
            good = box->end;
            moof = false;
        } else if (!moof) {
            header = header || box->type == "moov";
            loose = loose || (box->type == "mdat" && box->end - at > 16);
            good = box->end; // ftyp, moov, free, mfra, ...
        } else {
            moof = false; // a fragment header without its data
        }
        at = box->end;
    }
    if (first && size > 0)
        return out; // not even one box
    if (!header || (!fragments && !loose)) {
        // What no header describes cannot be read: kept when it is more than
        // a file's first bytes, else it holds no audio.
        if (size - good <= 4096 && !loose)
            out.outcome = ChunkRepair::Outcome::NoAudio;
        return out;
    }
    if (good == size) {
        out.outcome = ChunkRepair::Outcome::Whole;
        return out;
    }
    if (!file.resize(good)) {
        qCWarning(lcRecording) << "chunk file cannot be cut after its last fragment:" << file.errorString();
        return out;
    }
    out.outcome = ChunkRepair::Outcome::Trimmed;
    out.bytes = good;
    return out;
}

bool markOpen(const QueuedChunk &chunk)
{
    QSaveFile file(markPathOf(chunk.path));
    if (!file.open(QIODevice::WriteOnly)
        || file.write(QJsonDocument(recordOf(chunk)).toJson(QJsonDocument::Compact)) < 0 || !file.commit()) {
        // Only a crash while it is written can lose it now.
        qCWarning(lcRecording) << "chunk" << chunk.idx << "not marked as being written:" << file.errorString();
        return false;
    }
    return true;
}

void unmarkOpen(const QString &chunkPath)
{
    QFile::remove(markPathOf(chunkPath));
}

int recoverInterrupted(const QString &root)
{
    if (root.isEmpty())
        return 0;
    int recovered = 0;
    const QDir rootDir(root);
    for (const QString &session : rootDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir dir(rootDir.filePath(session));
        for (const QString &name : dir.entryList({QStringLiteral("c*.m4a.open")}, QDir::Files, QDir::Name)) {
            const QString mark = dir.filePath(name);
            QString chunk = mark;
            chunk.chop(5);
            if (!QFile::exists(chunk)) {
                qCInfo(lcRecording) << "a chunk marked as being written is gone:" << name;
                QFile::remove(mark);
                continue;
            }
            const ChunkRepair r = repairChunk(chunk);
            switch (r.outcome) {
            case ChunkRepair::Outcome::Whole:
            case ChunkRepair::Outcome::Trimmed: {
                const QString record = recordPathOf(chunk);
                QFile::remove(record);
                if (!QFile::rename(mark, record)) {
                    qCWarning(lcRecording) << "interrupted chunk" << chunk << "cannot get its record";
                    continue;
                }
                qCInfo(lcRecording) << "interrupted chunk" << chunk << "is sent with" << r.bytes << "bytes";
                ++recovered;
                break;
            }
            case ChunkRepair::Outcome::NoAudio:
                qCInfo(lcRecording) << "interrupted chunk" << chunk << "holds no audio and is removed";
                QFile::remove(chunk);
                QFile::remove(mark);
                break;
            case ChunkRepair::Outcome::Unreadable:
                qCWarning(lcRecording) << "interrupted chunk" << chunk << "cannot be read; it stays, unsent";
                QFile::remove(mark);
                break;
            }
        }
    }
    return recovered;
}

} // namespace quillory::app
