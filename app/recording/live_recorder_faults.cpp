// What keeps audio from being written: chunk files that cannot be opened
// or written, a full disk, a lost microphone; and the level poll that
// learns of them from the host.
#include "live_recorder.h"

#include "app_log.h"
#include "method_channel.h"
#include "recording/desktop_audio.h"

#include <QLoggingCategory>
#include <QStorageInfo>

namespace quillory::app {

// A chunk that cannot be opened or written outranks a lost microphone, so only one cause is
// reported at a time; an empty result means capture has no problem.
QString LiveRecorder::captureError() const
{
    if (!m_fileError.isEmpty())
        return m_fileError;
    return m_micLost ? QStringLiteral("mic") : QString();
}

QString LiveRecorder::captureErrorKey() const
{
    // Any file cause other than "no_space" (such as "write") maps to the generic write-failure
    // key.
    const QString cause = captureError();
    if (cause.isEmpty())
        return {};
    if (cause == QLatin1String("mic"))
        return QStringLiteral("rec_mic_lost");
    return cause == QLatin1String("no_space") ? QStringLiteral("rec_no_space") : QStringLiteral("rec_write_failed");
}

QString LiveRecorder::error() const
{
    // A capture problem hides an upload error until the capture problem clears.
    const QString capture = captureError();
    return capture.isEmpty() ? m_uploadError : capture;
}

void LiveRecorder::checkDisk()
{
    // A test hook in m_freeBytes replaces the real volume query when set; a negative reading,
    // meaning unknown, never marks the disk as low.
    const qint64 free = m_freeBytes ? m_freeBytes(m_dir) : QStorageInfo(m_dir).bytesAvailable();
    m_diskLow = free >= 0 && free < lowDiskBytes;
}

void LiveRecorder::openFailed(const QString &reason)
{
    // Nothing is written until a chunk opens: the clock counts none of it.
    m_baseSec = m_openAtSec;
    m_runStart.reset();
    m_fileError = reason;
    // Cancelling first keeps at most one reopen pending, however many failures arrive.
    m_clock->cancel(m_reopenTimer);
    m_reopenTimer = m_clock->singleShot(reopenMs, this, [this] { reopenTimerFired(); });
    notify();
}

void LiveRecorder::reopenTimerFired()
{
    m_reopenTimer = 0;
    // A reopen is skipped after a stop or clean-up began, or once some other path has a chunk
    // open; entering Rotating keeps the rotate timer and the level poll from starting a second
    // task meanwhile.
    if (m_state != State::Recording || m_cleaning || !m_curPath.isEmpty())
        return;
    setState(State::Rotating);
    m_rotateTask = std::make_unique<QCoro::Task<void>>(reopenNow());
}

// Turns any failure from opening or rotating into a file cause: a PlatformError's details give
// "no_space" or "write", and every other exception gives "write".
QString openFailure(std::exception_ptr error, const char *what)
{
    try {
        std::rethrow_exception(error);
    } catch (const engine::PlatformError &e) {
        qCWarning(lcRecording) << what << e.what();
        return fileFailureReason(e.details.toMap());
    } catch (const std::exception &e) {
        qCWarning(lcRecording) << what << e.what();
    } catch (...) {
        qCWarning(lcRecording) << what;
    }
    return QStringLiteral("write");
}

QCoro::Task<void> LiveRecorder::reopenNow()
{
    QPointer<LiveRecorder> self(this);
    // Time counts again from the moment the retry begins.
    m_runStart = m_clock->monotonicMs();
    QString failure;
    try {
        // What the host kept from before the failure was never counted.
        auto open = startFile(false);
        co_await std::move(open);
    } catch (...) {
        // A failed retry goes back through openFailed, which schedules the next one, so retries
        // repeat every reopenMs until one opens or the recording stops.
        failure = openFailure(std::current_exception(), "opening a chunk again failed:");
    }
    if (!self)
        co_return;
    if (!failure.isEmpty())
        openFailed(failure);
    // Returns to Recording only if nothing moved the state on during the open, such as a stop.
    if (m_state == State::Rotating)
        setState(State::Recording);
}

// Freezes the counted time at the moment of failure, closes the broken chunk into the queue, then
// waits for a reopen.
QCoro::Task<void> LiveRecorder::writeFailedNow(QString reason)
{
    QPointer<LiveRecorder> self(this);
    m_baseSec = elapsed();
    m_runStart.reset();
    m_fileError = reason;
    notify();
    try {
        auto close = closeFile();
        co_await std::move(close);
    } catch (const std::exception &e) {
        qCWarning(lcRecording) << "closing a chunk that cannot be written failed:" << e.what();
    }
    if (!self)
        co_return;
    // openFailed rolls the clock back to m_openAtSec, so setting it to the frozen time keeps what
    // was recorded: at 42.3 s elapsed, both end as 42.3 and nothing is lost.
    m_openAtSec = m_baseSec;
    if (m_state == State::Rotating && !m_cleaning)
        openFailed(m_fileError.isEmpty() ? reason : m_fileError);
    if (m_state == State::Rotating)
        setState(State::Recording);
}

void LiveRecorder::noteClosed(const ClosedChunk &closed)
{
    // Shown until a chunk is seen being written again.
    if (!closed.fault.isEmpty()) {
        m_fileError = closed.fault;
        notify();
    }
}

QCoro::Task<void> LiveRecorder::pollLevel()
{
    QPointer<LiveRecorder> self(this);
    double v = 0.0;
    const QString errorBefore = error();
    // While paused the host is not asked, and a zero level is recorded.
    if (!paused()) {
        bool lost = false;
        QString writeFailure;
        try {
            auto ask = m_audio->level();
            v = co_await std::move(ask);
        } catch (const engine::PlatformError &e) {
            if (e.code == QLatin1String("file"))
                writeFailure = fileFailureReason(e.details.toMap());
            else if (e.code == QLatin1String("mic"))
                lost = true;
            else
                co_return; // a failed poll changes nothing this tick
        } catch (...) {
            co_return;
        }
        if (!self)
            co_return;
        // The host lost the microphone: nothing of it is recorded now.
        m_micLost = lost;
        if (!writeFailure.isEmpty()) {
            // The write failure is handled only while a chunk is open and no rotation, reopen or
            // clean-up already runs.
            if (m_state == State::Recording && !m_cleaning && !m_curPath.isEmpty()) {
                setState(State::Rotating);
                m_rotateTask = std::make_unique<QCoro::Task<void>>(writeFailedNow(writeFailure));
            }
        } else if (!m_fileError.isEmpty() && !m_curPath.isEmpty()
            && m_clock->monotonicMs() - m_openedAtMs >= writeProvenMs) {
            m_fileError.clear(); // the open chunk is being written
        }
    }
    m_level = v;
    m_levels.append(v);
    // Keeps the most recent 120 readings: the 121st pushes out the oldest.
    while (m_levels.size() > 120)
        m_levels.removeFirst();
    emit levelChanged();
    // Listeners hear of an error only when the visible one changed during this poll.
    if (error() != errorBefore)
        notify();
}

} // namespace quillory::app
