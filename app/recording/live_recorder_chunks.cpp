// Chunk files: opening, rotating, closing and the in-order upload loop.
#include "live_recorder.h"

#include "chunk_uploader.h"
#include "recording/desktop_audio.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <cmath>

Q_DECLARE_LOGGING_CATEGORY(lcDesktopAudio)

namespace quillory::app {
namespace {
constexpr qint64 kRotateMs = 30000;
constexpr qint64 kRetryMs = 4000;
constexpr qint64 kMinChunkBytes = 1000;
} // namespace

QString LiveRecorder::chunkPath(int idx) const
{
    return m_dir + QString::fromLatin1("/c") + QString::number(idx) + QString::fromLatin1(".m4a");
}

QCoro::Task<void> LiveRecorder::startFile()
{
    QPointer<LiveRecorder> self(this);
    // A continued recording must not overwrite a chunk still waiting for
    // upload (or kept after a refusal): skip indices whose file exists.
    while (QFileInfo::exists(chunkPath(m_nextIdx)))
        ++m_nextIdx;
    m_curIdx = m_nextIdx++;
    m_curStart = int(std::lround(elapsed()));
    m_curPath = chunkPath(m_curIdx);
    co_await DesktopAudio::openFile(m_curPath);
    if (!self)
        co_return;
    m_clock->cancel(m_rotateTimer);
    m_rotateTimer = m_clock->singleShot(kRotateMs, this, [this] { rotateTimerFired(); });
    // Audio is being written again.
    if (m_error == QLatin1String("mic"))
        m_error.clear();
    notify();
}

void LiveRecorder::rotateTimerFired()
{
    m_rotateTimer = 0;
    if (m_stopped || m_paused || m_busy)
        return;
    m_busy = true;
    m_rotateTask = std::make_unique<QCoro::Task<void>>(rotateNow());
}

QCoro::Task<void> LiveRecorder::rotateNow()
{
    Activity activity(this);
    QPointer<LiveRecorder> self(this);
    bool failed = false;
    try {
        co_await closeFile();
        // A stop that came during the close must not find a new file open.
        if (self && !m_stopped)
            co_await startFile();
    } catch (const std::exception &e) {
        qCWarning(lcDesktopAudio) << "chunk rotation failed:" << e.what();
        failed = true;
    }
    if (!self)
        co_return;
    if (failed) {
        // No timer is armed: nothing opens until pause and resume.
        m_error = QString::fromLatin1("mic");
        notify();
    }
    m_busy = false;
}

QString LiveRecorder::acceptedPath(const std::optional<QString> &returned, const QString &opened) const
{
    if (!returned)
        return opened;
    // Only the file App named is uploaded and later deleted.
    const QString theirs = QFileInfo(*returned).canonicalFilePath();
    const QString ours = opened.isEmpty() ? QString() : QFileInfo(opened).canonicalFilePath();
    if (!theirs.isEmpty() && theirs == ours)
        return opened;
    if (!opened.isEmpty() || !returned->isEmpty())
        qCWarning(lcDesktopAudio) << "host closed a file App did not open; using App's own path";
    return opened;
}

QCoro::Task<void> LiveRecorder::closeFile()
{
    QPointer<LiveRecorder> self(this);
    m_clock->cancel(m_rotateTimer);
    m_rotateTimer = 0;
    // Taken now: a resume may open the next chunk before the close replies.
    const QString opened = m_curPath;
    const int idx = m_curIdx;
    const int start = m_curStart;
    const std::optional<QString> returned = co_await DesktopAudio::closeFile();
    if (!self)
        co_return;
    if (m_curPath == opened)
        m_curPath.clear();
    const QString path = acceptedPath(returned, opened);
    if (path.isEmpty())
        co_return;
    for (const Chunk &c : std::as_const(m_queue))
        if (c.path == path)
            co_return;
    const QFileInfo info(path);
    // Short or missing files stay where they are; their index is not reused.
    if (!info.exists() || info.size() <= kMinChunkBytes)
        co_return;
    m_queue.append(Chunk{idx, start, path});
    notify();
    flush();
}

QCoro::Task<void> LiveRecorder::flush()
{
    if (m_flushing || m_unauthorized)
        co_return;
    m_flushing = true;
    QPointer<LiveRecorder> self(this);
    // Locals: the loop may outlive every other part of the recorder.
    ChunkUploader *uploader = m_uploader;
    Clock *clock = m_clock;
    const QString sessionId = m_sessionId;
    while (self && !m_queue.isEmpty()) {
        const Chunk head = m_queue.first();
        ChunkUploadOutcome outcome;
        try {
            outcome = co_await uploader->upload(sessionId, head.idx, head.start, head.path);
        } catch (const std::exception &e) {
            outcome = ChunkUploadOutcome::failure(0, QString::fromLatin1("network"));
        }
        if (!self)
            co_return;
        if (outcome.ok) {
            if (!m_queue.isEmpty() && m_queue.first().path == head.path)
                m_queue.removeFirst();
            QFile::remove(head.path);
            ++m_sentCount;
            // "mic" stays: a chunk uploading does not mean audio is written.
            if (m_error == QLatin1String("network"))
                m_error.clear();
            notify();
            continue;
        }
        if (outcome.code == QLatin1String("not_recording") || outcome.status == 404) {
            // The service no longer takes this session's audio; the files stay.
            m_queue.clear();
            notify();
            break;
        }
        if (outcome.status == 401) {
            // Signed out: keep queue and files, and do not ask again (each 401
            // would sign out and reset the login screen once more).
            m_unauthorized = true;
            break;
        }
        m_error = QString::fromLatin1("network");
        notify();
        co_await clock->sleep(kRetryMs);
    }
    if (!self)
        co_return;
    m_flushing = false;
    maybeDeleteSelf();
}

} // namespace quillory::app
