#pragma once

#include <QCoroTask>
#include <QString>

namespace quillory::app {

// What one chunk upload came to. `status` 0 means no response arrived.
struct ChunkUploadOutcome {
    bool ok = true;
    int status = 0;
    QString code;

    static ChunkUploadOutcome success() { return {}; }
    static ChunkUploadOutcome failure(int status, QString code) { return {false, status, std::move(code)}; }
};

// Sends one closed chunk file to the service (POST /sessions/<id>/chunks),
// and a session's finish request once its chunks are in (POST
// /sessions/<id>/finish). Never throws: every failure comes back as an
// outcome with the service client's status and code ("network" for
// transport failures).
class ChunkUploader {
public:
    virtual ~ChunkUploader() = default;
    virtual QCoro::Task<ChunkUploadOutcome> upload(QString sessionId, int idx, int startSec, QString path) = 0;
    virtual QCoro::Task<ChunkUploadOutcome> finish(QString sessionId, int durationSec) = 0;
};

} // namespace quillory::app
