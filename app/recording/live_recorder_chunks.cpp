// Chunk files: opening, rotating and closing them into the upload queue.
#include "live_recorder.h"

#include "app_log.h"
#include "chunk_queue.h"
#include "chunk_repair.h"
#include "method_channel.h"
#include "recording/desktop_audio.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QScopeGuard>

#include <cmath>

namespace quillory::app {
namespace {
constexpr qint64 kRotateMs = 30000;
constexpr qint64 kMinChunkBytes = 1000;

QString acceptedPath(const std::optional<QString> &returned, const QString &opened)
{
    if (!returned)
        return opened;
    // Only the file App named is uploaded and later deleted.
    const QString theirs = QFileInfo(*returned).canonicalFilePath();
    const QString ours = opened.isEmpty() ? QString() : QFileInfo(opened).canonicalFilePath();
    if (!theirs.isEmpty() && theirs == ours)
        return opened;
    if (!opened.isEmpty() || !returned->isEmpty())
        qCWarning(lcRecording) << "host closed a file App did not open; using App's own path";
    return opened;
}
} // namespace

QCoro::Task<ClosedChunk> closeChunk(DesktopAudio &audio, OpenChunk chunk)
{
    ClosedChunk out;
    std::optional<QString> returned;
    try {
        auto close = audio.closeFile();
        returned = co_await std::move(close);
    } catch (const engine::PlatformError &e) {
        if (e.code != QLatin1String("file"))
            throw;
        // Closed, but not whole: never sent as if it were.
        const QVariantMap details = e.details.toMap();
        out.fault = fileFailureReason(details);
        const QVariant theirs = details.value(QStringLiteral("path"));
        returned = theirs.typeId() == QMetaType::QString ? std::optional<QString>(theirs.toString()) : std::nullopt;
    }
    out.path = acceptedPath(returned, chunk.path);
    if (out.path.isEmpty())
        co_return out;
    if (!out.fault.isEmpty()) {
        const ChunkRepair repaired = repairChunk(out.path);
        if (!sendable(repaired)) {
            qCWarning(lcRecording) << "chunk" << chunk.idx << "was not finished and holds nothing readable; it stays";
            co_return out;
        }
        qCWarning(lcRecording) << "chunk" << chunk.idx << "was not finished; sent up to its last whole second ("
                               << repaired.bytes << "bytes)";
    }
    const QFileInfo info(out.path);
    // Short or missing files stay where they are; their index is not reused.
    if (!info.exists() || info.size() <= kMinChunkBytes)
        co_return out;
    out.chunk = QueuedChunk{chunk.sessionId, chunk.idx, chunk.start, out.path, chunk.user};
    co_return out;
}

QString fileFailureReason(const QVariantMap &details)
{
    return details.value(QStringLiteral("reason")) == QLatin1String("no_space") ? QStringLiteral("no_space")
                                                                                : QStringLiteral("write");
}

bool queueChunk(ChunkQueue *queue, ClosedChunk closed)
{
    // Queued, the chunk has its record; unqueued, it is no longer written.
    auto unmark = qScopeGuard([&] {
        if (!closed.path.isEmpty())
            unmarkOpen(closed.path);
    });
    if (!queue || !closed.chunk)
        return false;
    if (closed.chunk->user.isEmpty())
        closed.chunk->user = queue->user();
    return queue->add(std::move(*closed.chunk));
}

QCoro::Task<bool> closeChunkInto(QPointer<ChunkQueue> queue, DesktopAudio &audio, OpenChunk chunk)
{
    auto close = closeChunk(audio, std::move(chunk));
    ClosedChunk closed = co_await std::move(close);
    co_return queueChunk(queue, std::move(closed));
}

void closeChunkLater(QPointer<ChunkQueue> queue, DesktopAudio &audio, OpenChunk chunk)
{
    [](QPointer<ChunkQueue> q, DesktopAudio *a, OpenChunk c) -> QCoro::Task<void> {
        try {
            auto close = closeChunkInto(q, *a, c);
            co_await std::move(close);
        } catch (const std::exception &e) {
            qCWarning(lcRecording) << "closing chunk" << c.idx << "failed:" << e.what();
        }
    }(std::move(queue), &audio, std::move(chunk));
}

QString LiveRecorder::chunkPath(int idx) const
{
    return m_dir + QStringLiteral("/c") + QString::number(idx) + QStringLiteral(".m4a");
}

QCoro::Task<void> LiveRecorder::startFile(bool gapless)
{
    QPointer<LiveRecorder> self(this);
    // A continued recording must not overwrite a chunk still waiting for
    // upload (or kept after a refusal): skip indices whose file exists.
    while (QFileInfo::exists(chunkPath(m_nextIdx)))
        ++m_nextIdx;
    m_curIdx = m_nextIdx++;
    m_openAtSec = elapsed();
    m_curStart = int(std::lround(m_openAtSec));
    const QString path = chunkPath(m_curIdx);
    const OpenChunk opened{m_sessionId, m_curIdx, m_curStart, path, m_user};
    // Before the host writes a byte: a crash from here on leaves what the
    // next start needs to send the chunk.
    markOpen(QueuedChunk{m_sessionId, m_curIdx, m_curStart, path, m_user});
    QPointer<ChunkQueue> queue = m_queue;
    auto open = m_audio->openFile(path, gapless);
    try {
        co_await std::move(open);
    } catch (...) {
        // Nothing was recorded into it: the index is free again, and what
        // the host may have left of the file goes.
        unmarkOpen(path);
        if (QFileInfo(path).size() <= kMinChunkBytes)
            QFile::remove(path);
        if (self && m_nextIdx == opened.idx + 1)
            m_nextIdx = opened.idx;
        throw;
    }
    if (!self) {
        closeChunkLater(queue, *m_audio, opened); // the recorder went while the host opened it
        co_return;
    }
    m_curPath = path;
    m_openedAtMs = m_clock->monotonicMs();
    m_clock->cancel(m_rotateTimer);
    m_rotateTimer = m_clock->singleShot(kRotateMs, this, [this] { rotateTimerFired(); });
    checkDisk();
    notify();
}

void LiveRecorder::rotateTimerFired()
{
    m_rotateTimer = 0;
    if (m_state != State::Recording || m_cleaning)
        return;
    setState(State::Rotating);
    m_rotateTask = std::make_unique<QCoro::Task<void>>(rotateNow());
}

QCoro::Task<void> LiveRecorder::rotateNow()
{
    QPointer<LiveRecorder> self(this);
    QPointer<ChunkQueue> queue = m_queue;
    ClosedChunk closed;
    QString failure;
    try {
        auto close = closeHostFile();
        closed = co_await std::move(close);
        if (self)
            noteClosed(closed);
        // A stop or clean-up that came during the close must not find a new file open.
        if (self && m_state == State::Rotating && !m_cleaning) {
            auto open = startFile(true);
            co_await std::move(open);
        }
    } catch (...) {
        failure = openFailure(std::current_exception(), "chunk rotation failed:");
    }
    // Queued once the next chunk is open: writing its record takes a moment.
    queueChunk(queue, std::move(closed));
    if (!self)
        co_return;
    if (!failure.isEmpty())
        openFailed(failure);
    if (m_state == State::Rotating)
        setState(State::Recording);
}

QCoro::Task<ClosedChunk> LiveRecorder::closeHostFile()
{
    m_clock->cancel(m_rotateTimer);
    m_rotateTimer = 0;
    // From here the file is the close's: a recorder deleted meanwhile does
    // not close it twice.
    const OpenChunk chunk{m_sessionId, m_curIdx, m_curStart, m_curPath, m_user};
    m_curPath.clear();
    m_mine.append(chunk.idx);
    auto close = closeChunk(*m_audio, chunk);
    co_return co_await std::move(close);
}

QCoro::Task<void> LiveRecorder::closeFile()
{
    // The queue gets the chunk whether or not the recorder still exists.
    QPointer<LiveRecorder> self(this);
    QPointer<ChunkQueue> queue = m_queue;
    auto close = closeHostFile();
    ClosedChunk closed = co_await std::move(close);
    if (self)
        noteClosed(closed);
    queueChunk(queue, std::move(closed));
}

} // namespace quillory::app
