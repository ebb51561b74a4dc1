// Chunk files: opening, rotating and closing them into the upload queue.
#include "live_recorder.h"

#include "app_log.h"
#include "chunk_queue.h"
#include "recording/desktop_audio.h"

#include <QFileInfo>
#include <QLoggingCategory>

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

QCoro::Task<std::optional<QueuedChunk>> closeChunk(OpenChunk chunk)
{
    auto close = DesktopAudio::closeFile();
    const std::optional<QString> returned = co_await std::move(close);
    const QString path = acceptedPath(returned, chunk.path);
    if (path.isEmpty())
        co_return std::nullopt;
    const QFileInfo info(path);
    // Short or missing files stay where they are; their index is not reused.
    if (!info.exists() || info.size() <= kMinChunkBytes)
        co_return std::nullopt;
    co_return QueuedChunk{chunk.sessionId, chunk.idx, chunk.start, path, chunk.user};
}

bool queueChunk(ChunkQueue *queue, std::optional<QueuedChunk> chunk)
{
    if (!queue || !chunk)
        return false;
    if (chunk->user.isEmpty())
        chunk->user = queue->user();
    return queue->add(std::move(*chunk));
}

QCoro::Task<bool> closeChunkInto(QPointer<ChunkQueue> queue, OpenChunk chunk)
{
    auto close = closeChunk(std::move(chunk));
    std::optional<QueuedChunk> closed = co_await std::move(close);
    co_return queueChunk(queue, std::move(closed));
}

void closeChunkLater(QPointer<ChunkQueue> queue, OpenChunk chunk)
{
    [](QPointer<ChunkQueue> q, OpenChunk c) -> QCoro::Task<void> {
        try {
            auto close = closeChunkInto(q, c);
            co_await std::move(close);
        } catch (const std::exception &e) {
            qCWarning(lcRecording) << "closing chunk" << c.idx << "failed:" << e.what();
        }
    }(std::move(queue), std::move(chunk));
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
    m_curStart = int(std::lround(elapsed()));
    const QString path = chunkPath(m_curIdx);
    const OpenChunk opened{m_sessionId, m_curIdx, m_curStart, path, m_user};
    QPointer<ChunkQueue> queue = m_queue;
    auto open = DesktopAudio::openFile(path, gapless);
    co_await std::move(open);
    if (!self) {
        closeChunkLater(queue, opened); // the recorder went while the host opened it
        co_return;
    }
    m_curPath = path;
    m_clock->cancel(m_rotateTimer);
    m_rotateTimer = m_clock->singleShot(kRotateMs, this, [this] { rotateTimerFired(); });
    // Audio is being written again.
    if (m_error == QLatin1String("mic") && !m_micLost)
        m_error.clear();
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
    std::optional<QueuedChunk> closed;
    bool failed = false;
    try {
        auto close = closeHostFile();
        closed = co_await std::move(close);
        // A stop or clean-up that came during the close must not find a new file open.
        if (self && m_state == State::Rotating && !m_cleaning) {
            auto open = startFile(true);
            co_await std::move(open);
        }
    } catch (const std::exception &e) {
        qCWarning(lcRecording) << "chunk rotation failed:" << e.what();
        failed = true;
    }
    // Queued once the next chunk is open: writing its record takes a moment.
    queueChunk(queue, std::move(closed));
    if (!self)
        co_return;
    if (failed) {
        // No timer is armed: nothing opens until pause and resume.
        m_error = QStringLiteral("mic");
        notify();
    }
    if (m_state == State::Rotating)
        setState(State::Recording);
}

QCoro::Task<std::optional<QueuedChunk>> LiveRecorder::closeHostFile()
{
    m_clock->cancel(m_rotateTimer);
    m_rotateTimer = 0;
    // From here the file is the close's: a recorder deleted meanwhile does
    // not close it twice.
    const OpenChunk chunk{m_sessionId, m_curIdx, m_curStart, m_curPath, m_user};
    m_curPath.clear();
    m_mine.append(chunk.idx);
    auto close = closeChunk(chunk);
    co_return co_await std::move(close);
}

QCoro::Task<void> LiveRecorder::closeFile()
{
    // The queue gets the chunk whether or not the recorder still exists.
    QPointer<ChunkQueue> queue = m_queue;
    auto close = closeHostFile();
    std::optional<QueuedChunk> closed = co_await std::move(close);
    queueChunk(queue, std::move(closed));
}

} // namespace quillory::app
