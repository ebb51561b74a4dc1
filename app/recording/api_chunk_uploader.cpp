/*
 * Turns the Api client's chunk and finish requests into ChunkUploadOutcome values for the upload
 * queue. outcomeOf awaits a request and maps success, an ApiError, or any other exception to an
 * outcome. asValue lets the chunk request, which yields nothing, share that path.
 */
#include "api_chunk_uploader.h"

#include "app_log.h"
#include "core/api.h"
#include "core/api_error.h"

#include <QLoggingCategory>

namespace quillory::app {
namespace {
// How a request of the service client ended; `what` names it in the log.
QCoro::Task<ChunkUploadOutcome> outcomeOf(QCoro::Task<QJsonValue> request, QString what)
{
    try {
        co_await std::move(request);
        co_return ChunkUploadOutcome::success();
    } catch (const ApiError &e) {
        co_return ChunkUploadOutcome::failure(e.status(), e.code());
    } catch (const std::exception &e) {
        qCWarning(lcRecording) << what << "could not be sent:" << e.what();
    }
    // Reached only after a non-Api exception, which is logged; status 0 marks it as no answer from
    // the service.
    co_return ChunkUploadOutcome::failure(0, QString::fromLatin1("request_failed"));
}

// Gives the chunk request a QJsonValue result so it fits outcomeOf.
QCoro::Task<QJsonValue> asValue(QCoro::Task<void> request)
{
    co_await std::move(request);
    co_return QJsonValue();
}
} // namespace

QCoro::Task<ChunkUploadOutcome> ApiChunkUploader::upload(QString sessionId, int idx, int startSec, QString path)
{
    // The label names the chunk index for the log line.
    auto outcome = outcomeOf(asValue(m_api.chunk(sessionId, idx, startSec, path)), QStringLiteral("chunk %1").arg(idx));
    co_return co_await std::move(outcome);
}

QCoro::Task<ChunkUploadOutcome> ApiChunkUploader::finish(QString sessionId, int durationSec)
{
    auto outcome
        = outcomeOf(m_api.finish(sessionId, durationSec), QStringLiteral("the finish of session ") + sessionId);
    co_return co_await std::move(outcome);
}

} // namespace quillory::app
