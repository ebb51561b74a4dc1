#pragma once

#include "chunk_uploader.h"

namespace quillory::app {

class Api;

// Live chunk upload and finish through the service client (Api::chunk,
// Api::finish): status and code of an ApiError come back unchanged; any
// other failure (a chunk file that cannot be read) as status 0,
// "request_failed".
class ApiChunkUploader final : public ChunkUploader {
public:
    // `api` outlives the uploader.
    explicit ApiChunkUploader(Api &api)
        : m_api(api)
    {
    }
    QCoro::Task<ChunkUploadOutcome> upload(QString sessionId, int idx, int startSec, QString path) override;
    QCoro::Task<ChunkUploadOutcome> finish(QString sessionId, int durationSec) override;

private:
    Api &m_api;
};

} // namespace quillory::app
