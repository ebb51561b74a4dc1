// Resumable upload (init, part, offset probe, complete) and live chunks.
#include "fake_impl.h"

namespace quillory::fake {

namespace {

// Largest part body accepted, compared with the request's body size. A larger part gets 413 before
// any byte is stored.
constexpr qint64 kMaxPart = 41943040;

// Fields of a new session that a caller may set.
void copySessionFields(const QJsonObject &from, QJsonObject &to)
{
    // Only these four keys are copied, and each one overrides the default that init set.
    for (const char *k : {"title", "speaker", "language", "style"}) {
        if (from.contains(QLatin1String(k)))
            to.insert(QLatin1String(k), from.value(QLatin1String(k)));
    }
}

// Size must be a JSON number holding a non-negative whole value. For example, 1024 passes, while
// 10.5, -1 or the string "1024" fail.
bool readSize(const QJsonObject &body, qint64 *size)
{
    const QJsonValue v = body.value(QLatin1String("size"));
    if (!v.isDouble())
        return false;
    const double x = v.toDouble();
    if (x < 0 || x != double(qint64(x)))
        return false;
    *size = qint64(x);
    return true;
}

// Resets all upload state for the session, so calling init again discards earlier progress and
// starts a fresh SHA-256 hash. It also marks the session as a NEW upload.
Reply startUpload(FakeService::Impl &d, QJsonObject &session, qint64 size)
{
    SessionData &data = d.sessionData[session.value(QLatin1String("id")).toString()];
    data.uploading = true;
    data.completed = false;
    data.expectedSize = size;
    data.committed.clear();
    data.committedSize = 0;
    data.hash = std::make_shared<QCryptographicHash>(QCryptographicHash::Sha256);
    data.hashValid = true;
    session.insert(QStringLiteral("status"), QStringLiteral("NEW"));
    session.insert(QStringLiteral("source"), QStringLiteral("UPLOAD"));
    return ok(QJsonObject{{"session", session}});
}

} // namespace

void addUploadRoutes(FakeService::Impl &d)
{
    // Creates a new session under the event. The title defaults to the filename, with style exec
    // and language th, and any of the caller's four allowed fields then override these.
    d.route("POST", "/api/events/:id/upload/init", [](FakeService::Impl &d, Call &c) {
        if (!d.eventById(c.args[0]))
            return notFound();
        qint64 size = 0;
        if (!c.body.value(QLatin1String("filename")).isString()
            || c.body.value(QLatin1String("filename")).toString().isEmpty() || !readSize(c.body, &size))
            return badRequest();
        QJsonObject s{{"id", d.newId("ss")}, {"eventId", c.args[0]},
            {"title", c.body.value(QLatin1String("filename")).toString()}, {"style", "exec"}, {"language", "th"},
            {"createdAt", nowIso()}};
        copySessionFields(c.body, s);
        d.sessions.append(s);
        // d.sessions.last() is the stored record, so startUpload's status and source changes land
        // in the list itself.
        return startUpload(d, d.sessions.last(), size);
    });

    // Restarts an upload on an existing session, refused with 409 while that session is recording.
    d.route("POST", "/api/sessions/:id/upload/init", [](FakeService::Impl &d, Call &c) {
        QJsonObject *s = d.sessionById(c.args[0]);
        if (!s)
            return notFound();
        qint64 size = 0;
        if (!c.body.value(QLatin1String("filename")).isString()
            || c.body.value(QLatin1String("filename")).toString().isEmpty() || !readSize(c.body, &size))
            return badRequest();
        const QString status = s->value(QLatin1String("status")).toString();
        if (status == QLatin1String("RECORDING"))
            return fail(409, QStringLiteral("session_recording"));
        return startUpload(d, *s, size);
    });

    d.route("POST", "/api/sessions/:id/upload/part", [](FakeService::Impl &d, Call &c) {
        if (!d.sessionById(c.args[0]))
            return notFound();
        bool isNumber = false;
        // Offset -1 is a probe that returns the committed size. Any other negative value, or an
        // offset that is not a number, is invalid.
        const qint64 offset = c.req.queryValue(QStringLiteral("offset")).toLongLong(&isNumber);
        if (!isNumber || offset < -1)
            return badRequest(QStringLiteral("invalid_offset"));
        SessionData &data = d.sessionData[c.args[0]];
        if (!data.uploading)
            return fail(409, QStringLiteral("no_upload"));
        const qint64 committed = data.committedSize;
        if (offset == -1) // probe: how far did we get?
            return ok(QJsonObject{{"offset", committed}});
        // A gap past the committed end is refused, and the reply carries the current offset so the
        // client can resend from there. An offset below it is a resend and is accepted.
        if (offset > committed) {
            return Reply{409,
                QJsonDocument(QJsonObject{{"error", "offset_mismatch"}, {"offset", committed}})
                    .toJson(QJsonDocument::Compact)};
        }
        if (c.req.bodySize > kMaxPart)
            return fail(413, QStringLiteral("part_too_large"));
        // For example, with expectedSize 100, offset 60 and a 50-byte body, 110 > 100 gives
        // size_exceeded.
        if (offset + c.req.bodySize > data.expectedSize)
            return badRequest(QStringLiteral("size_exceeded"));
        QByteArray bytes = c.req.body;
        // A non-negative commitLimit on the call keeps only that many bytes. The returned offset
        // then falls short of offset plus body size, and the client must send the rest again.
        if (c.commitLimit >= 0 && c.commitLimit < bytes.size())
            bytes.truncate(int(c.commitLimit));
        // A resent range overwrites what was there.
        if (offset < committed)
            data.hashValid = false;
        // With keepUploads the real bytes are kept, cut back to the offset so a resend replaces
        // the tail. Otherwise only the hash is fed, and only while no overlap has been seen.
        if (d.keepUploads) {
            data.committed.truncate(qsizetype(offset));
            data.committed.append(bytes);
        } else if (data.hashValid) {
            data.hash->addData(bytes);
        }
        // The committed size becomes offset plus kept bytes, even when that is less than before.
        // For example, resending 10 bytes at offset 0 after 30 were committed leaves 10.
        data.committedSize = offset + bytes.size();
        return ok(QJsonObject{{"offset", data.committedSize}});
    });

    // Completion needs exactly expectedSize committed bytes. It then ends the upload, marks it
    // processing and sets the session to QUEUED at progress 0.
    d.route("POST", "/api/sessions/:id/upload/complete", [](FakeService::Impl &d, Call &c) {
        QJsonObject *s = d.sessionById(c.args[0]);
        if (!s)
            return notFound();
        SessionData &data = d.sessionData[c.args[0]];
        if (!data.uploading)
            return fail(409, QStringLiteral("no_upload"));
        if (data.committedSize != data.expectedSize)
            return fail(409, QStringLiteral("upload_incomplete"));
        data.uploading = false;
        data.completed = true;
        data.processing = true;
        s->insert(QStringLiteral("status"), QStringLiteral("QUEUED"));
        s->insert(QStringLiteral("progress"), 0);
        return ok(QJsonObject{{"ok", true}, {"session", *s}});
    });

    // Accepts one live chunk as multipart: text fields idx and start plus a file part named chunk.
    // The session must be recording.
    d.route("POST", "/api/sessions/:id/chunks", [](FakeService::Impl &d, Call &c) {
        QJsonObject *s = d.sessionById(c.args[0]);
        if (!s)
            return notFound();
        const MultipartPart *idx = nullptr, *start = nullptr, *file = nullptr;
        for (const auto &p : c.req.parts) {
            if (p.name == QLatin1String("idx") && p.fileName.isEmpty())
                idx = &p;
            else if (p.name == QLatin1String("start") && p.fileName.isEmpty())
                start = &p;
            else if (p.name == QLatin1String("chunk") && !p.fileName.isEmpty())
                file = &p;
        }
        bool idxOk = false, startOk = false;
        // A missing idx or start part leaves its ok flag false, so the request is rejected along
        // with unparsable or negative values.
        const int index = idx ? idx->bytes.toInt(&idxOk) : 0;
        if (start)
            start->bytes.toDouble(&startOk);
        if (!idxOk || !startOk || !file || index < 0)
            return badRequest();
        if (s->value(QLatin1String("status")).toString() != QLatin1String("RECORDING"))
            return fail(409, QStringLiteral("not_recording"));
        SessionData &data = d.sessionData[c.args[0]];
        data.chunks.append(
            UploadedChunk{index, QString::fromUtf8(start->bytes), file->bytes, file->fileName, file->contentType});
        // The live transcript grows by one passage per chunk.
        static const QStringList lines{QStringLiteral("เริ่มบันทึกการประชุมครับ ขอให้ทุกคนแนะนำตัวสั้นๆ ก่อน"),
            QStringLiteral("Let's review where we are on the launch checklist."),
            QStringLiteral("ฝ่ายขายรายงานว่ามีลูกค้าใหม่สนใจเพิ่มขึ้นจากเดือนที่แล้ว"),
            QStringLiteral("We still need a decision on the pricing page before Friday."),
            QStringLiteral("สรุปว่าจะนัดคุยรายละเอียดกันอีกครั้งสัปดาห์หน้าครับ")};
        // Start seconds are truncated to an int, and each segment spans 30 seconds from there.
        // Text cycles by index, e.g. idx 7 takes lines[2].
        const int startSec = int(start->bytes.toDouble());
        data.segments.append(QJsonObject{
            {"idx", index}, {"startSec", startSec}, {"endSec", startSec + 30}, {"text", lines[index % lines.size()]}});
        return ok(QJsonObject{{"ok", true}, {"idx", index}});
    });
}

} // namespace quillory::fake
