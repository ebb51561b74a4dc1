#include "api_chunk_uploader.h"

#include "app_log.h"
#include "app_services.h"
#include "core/api.h"
#include "core/api_error.h"

#include <QLoggingCategory>

namespace quillory::app {

QCoro::Task<ChunkUploadOutcome> ApiChunkUploader::upload(QString sessionId, int idx, int startSec, QString path)
{
    Api &api = m_api ? *m_api : services().api();
    try {
        co_await api.chunk(sessionId, idx, startSec, path);
        co_return ChunkUploadOutcome::success();
    } catch (const ApiError &e) {
        co_return ChunkUploadOutcome::failure(e.status(), e.code());
    } catch (const std::exception &e) {
        qCWarning(lcRecording) << "chunk" << idx << "could not be sent:" << e.what();
    }
    co_return ChunkUploadOutcome::failure(0, QString::fromLatin1("request_failed"));
}

} // namespace quillory::app
