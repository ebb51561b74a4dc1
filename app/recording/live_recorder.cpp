/*
 * Drives one desktop recording as a state machine over the host capture, the upload queue and the
 * timers of the injected clock. Start, pause, resume and stop each keep their work in flight in a
 * task field. Later calls and settle() can then wait for that work, which keeps opens and closes
 * at the host in order. Elapsed time is m_baseSec plus the stretch run since m_runStart, and every
 * step that stops the clock folds that stretch into m_baseSec first. Clean-up runs once, as a task
 * shared by stop and dispose; the destructor releases only what clean-up has not.
 */
#include "live_recorder.h"

#include "api_chunk_uploader.h"
#include "app_log.h"
#include "chunk_queue.h"
#include "i18n.h"
#include "method_channel.h"
#include "platform/wake_lock.h"
#include "recording/desktop_audio.h"

#include <QLoggingCategory>
#include <QPointer>

#include <cmath>

namespace quillory::app {

RecorderError::RecorderError(const QString &c)
    : std::runtime_error(("RecorderError(" + c + ")").toStdString())
    , code(c)
{
}

LiveRecorder::LiveRecorder(QString sessionId, int startIdx, double startSec, Deps deps, QObject *parent)
    : QObject(parent)
    , m_sessionId(std::move(sessionId))
    , m_nextIdx(startIdx)
    , m_baseSec(startSec)
    , m_clock(deps.clock)
    , m_queue(deps.queue)
    , m_wakeLock(deps.wakeLock)
    , m_audio(deps.audio)
    , m_i18n(deps.i18n)
    , m_freeBytes(std::move(deps.freeBytes))
{
    // Every dependency is required, but only the queue is held through a QPointer, so the getters
    // check it before each use.
    Q_ASSERT(m_clock && m_queue && m_wakeLock && m_audio && m_i18n);
    m_queue->attach(this);
    // The queue's change signal is forwarded as changed(); sent and failed are filtered by session
    // in onSent and onFailed.
    connect(m_queue, &ChunkQueue::changed, this, &LiveRecorder::notify);
    connect(m_queue, &ChunkQueue::sent, this, &LiveRecorder::onSent);
    connect(m_queue, &ChunkQueue::failed, this, &LiveRecorder::onFailed);
}

LiveRecorder::~LiveRecorder()
{
    m_clock->cancel(m_rotateTimer);
    m_clock->cancel(m_reopenTimer);
    m_clock->cancel(m_tickTimer);
    m_clock->cancel(m_levelTimer);
    // Deleted with a chunk open: the host's close still reaches the queue.
    if (!m_curPath.isEmpty())
        closeChunkLater(m_queue, *m_audio, {m_sessionId, m_curIdx, m_curStart, m_curPath, m_user});
    // Nothing may keep the microphone on.
    if (m_desktop && !m_cleanedUp)
        m_audio->stop();
    // The wake lock is released only when this recorder still holds it, that is, when clean-up has
    // not already given it back.
    if (m_wakeLockOn)
        m_wakeLock->disable();
}

void LiveRecorder::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    notify();
}

bool LiveRecorder::paused() const
{
    // Stopping, Draining and Done count as paused, so the clock is frozen from stop() on.
    return m_state == State::Paused || m_state >= State::Stopping;
}

double LiveRecorder::elapsed() const
{
    // While paused, or before the first run, the stored total is the answer; otherwise the live
    // stretch is added. For example, a base of 12.0 s, a run started at 40000 ms and a time now of
    // 43500 ms give 15.5 s.
    if (paused() || !m_runStart)
        return m_baseSec;
    return m_baseSec + double(m_clock->monotonicMs() - *m_runStart) / 1000.0;
}

int LiveRecorder::pendingCount() const
{
    return m_queue ? m_queue->pending(m_sessionId) : 0;
}

bool LiveRecorder::flushing() const
{
    return m_queue && m_queue->running();
}

QVariantList LiveRecorder::levelsList() const
{
    QVariantList out;
    out.reserve(m_levels.size());
    for (double v : m_levels)
        out.append(v);
    return out;
}

void LiveRecorder::notify()
{
    emit changed();
    emit elapsedChanged();
}

void LiveRecorder::onSent(const QString &sessionId, int idx)
{
    // Only chunks this recorder queued count; chunks of the same session queued elsewhere are
    // ignored.
    if (sessionId != m_sessionId || !m_mine.contains(idx))
        return;
    ++m_sentCount;
    // Only the upload error: a chunk going up says nothing of the capture.
    m_uploadError.clear();
    notify();
}

void LiveRecorder::onFailed(const QString &sessionId)
{
    if (sessionId != m_sessionId)
        return;
    // Any failed upload for the session shows as the network error until the next of this
    // recorder's chunks goes up.
    m_uploadError = QStringLiteral("network");
    notify();
}

QCoro::Task<void> LiveRecorder::start()
{
    // A second start, a start already under way, or a start after clean-up began does nothing.
    if (m_state != State::Idle || m_startTask || m_cleaning)
        co_return;
    setState(State::Starting);
    // Kept in a field so that settle() can wait for the start before stop or clean-up touches the
    // capture.
    m_startTask = std::make_unique<QCoro::Task<void>>(startDesktop());
    co_await *m_startTask;
}

QCoro::Task<void> LiveRecorder::startDesktop()
{
    QPointer<LiveRecorder> self(this);
    // Through the local: the recorder may be gone after a wait.
    DesktopAudio *audio = m_audio;
    try {
        auto pick = m_audio->pickMic();
        const std::optional<MicDevice> mic = co_await std::move(pick);
        if (!self)
            co_return;
        const bool system = m_audio->useSystem();
        auto begin = m_audio->start(mic ? std::optional<qint64>(mic->id) : std::nullopt, system);
        const std::optional<QString> code = co_await std::move(begin);
        // Only these two codes are fatal; another code such as "screen_denied" still records, with
        // a warning and without system sound.
        const bool fatal = code == QLatin1String("mic_denied") || code == QLatin1String("mic");
        if (!self) {
            // The recorder went away during the start, so a capture the host did start is stopped
            // through the local pointer.
            if (!fatal)
                audio->stop();
            co_return;
        }
        if (fatal)
            throw RecorderError(*code);

        m_desktop = true;
        m_systemAudio = system && !code;
        m_startWarning = code.value_or(QString());
        m_inputName = mic ? mic->name : QString();
        notify();

        const QString dir = m_queue ? m_queue->sessionDir(m_sessionId) : QString();
        // Without a chunk folder nothing can be written, so start fails with "file" while the
        // capture stays on until stop or dispose.
        if (dir.isEmpty())
            throw RecorderError(QStringLiteral("file"));
        m_dir = dir;
        m_user = m_queue->user();
        m_wakeLock->enable(m_i18n->t(QStringLiteral("rec_wake_reason")));
        m_wakeLockOn = true;
        m_levelTimer = m_clock->periodic(150, this, [this] { pollLevel(); });
        m_tickTimer = m_clock->periodic(500, this, [this] { emit elapsedChanged(); });
        // The clock runs from here, before the first file opens, so the time spent opening counts
        // as recorded.
        m_runStart = m_clock->monotonicMs();
        // The first chunk holds what the host captured while it was being opened.
        auto open = startFile(true);
        co_await std::move(open);
        // A stop begun during the open has already moved the state on, so that state is left
        // alone.
        if (self && m_state == State::Starting)
            setState(State::Recording);
    } catch (...) {
        // A failed start goes back to Idle, yet m_startTask stays set, so a second start is still
        // refused.
        if (self && m_state == State::Starting)
            setState(State::Idle);
        throw;
    }
}

QCoro::Task<void> LiveRecorder::pause()
{
    QPointer<LiveRecorder> self(this);
    // The resume's open first: closing before it ends would close nothing
    // and leave its chunk open with the clock stopped.
    if (m_resumeTask && !m_resumeTask->isReady())
        co_await *m_resumeTask;
    if (!self || m_state != State::Recording || m_cleaning)
        co_return;
    m_pauseTask = std::make_unique<QCoro::Task<void>>(pauseNow());
    co_await *m_pauseTask;
}

QCoro::Task<void> LiveRecorder::pauseNow()
{
    // The running stretch is folded in before the state changes, because elapsed() ignores it once
    // paused.
    m_baseSec = elapsed();
    // A pending retry of a failed open must not open a chunk during the pause.
    m_clock->cancel(m_reopenTimer);
    m_reopenTimer = 0;
    setState(State::Paused);
    try {
        auto close = closeFile();
        co_await std::move(close);
    } catch (const std::exception &e) {
        qCWarning(lcRecording) << "closing the chunk on pause failed:" << e.what();
    }
}

QCoro::Task<void> LiveRecorder::resume()
{
    QPointer<LiveRecorder> self(this);
    // The pause's close first, so the chunks stay in order.
    if (m_pauseTask && !m_pauseTask->isReady())
        co_await *m_pauseTask;
    if (!self || m_state != State::Paused || m_cleaning)
        co_return;
    m_resumeTask = std::make_unique<QCoro::Task<void>>(resumeNow());
    co_await *m_resumeTask;
}

QCoro::Task<void> LiveRecorder::resumeNow()
{
    QPointer<LiveRecorder> self(this);
    setState(State::Recording);
    // The clock restarts before the file opens, as it does at start.
    m_runStart = m_clock->monotonicMs();
    QString failure;
    try {
        auto open = startFile(false); // nothing of the pause is recorded
        co_await std::move(open);
    } catch (...) {
        failure = openFailure(std::current_exception(), "opening a chunk on resume failed:");
    }
    // A stop, pause or clean-up that began during the open wins over reporting the open's failure.
    if (!failure.isEmpty() && self && m_state == State::Recording && !m_cleaning)
        openFailed(failure);
}

QCoro::Task<void> LiveRecorder::settle()
{
    // Every open and close in flight ends before stop or clean-up goes on.
    QPointer<LiveRecorder> self(this);
    // Waits in the fixed order start, rotate, pause, resume, and checks the recorder again before
    // each one, since it may be gone after a wait.
    for (auto *task : {&m_startTask, &m_rotateTask, &m_pauseTask, &m_resumeTask}) {
        if (!self)
            co_return;
        if (*task && !(*task)->isReady()) {
            try {
                co_await **task;
            } catch (...) {
                // start() reports its own failure to its caller.
            }
        }
    }
}

bool LiveRecorder::drainPending() const
{
    // A halted queue sends nothing, so waiting on it would only use up the passes.
    return m_queue && !m_queue->halted() && m_queue->pending(m_sessionId) > 0;
}

QCoro::Task<int> LiveRecorder::stop(int drainPasses)
{
    QPointer<LiveRecorder> self(this);
    // Only the first call takes the time and starts the stop; later calls share m_stopTask.
    if (!m_stopTask) {
        // The time is taken first: waiting for a start or a rotation adds none.
        const double e = elapsed();
        // Rounded to the nearest second: 95.5 s gives 96, and 95.4 s gives 95.
        m_stopSeconds = int(std::lround(e));
        m_baseSec = e;
        setState(State::Stopping);
        m_stopTask = std::make_unique<QCoro::Task<void>>(runStop(drainPasses));
    }
    co_await *m_stopTask;
    // A recorder deleted while stopping reports 0.
    co_return self ? m_stopSeconds : 0;
}

QCoro::Task<void> LiveRecorder::runStop(int drainPasses)
{
    QPointer<LiveRecorder> self(this);
    auto wait = settle();
    co_await std::move(wait);
    if (!self)
        co_return;
    // settle() has let any rotation or resume finish, so this closes the chunk that is really the
    // last one.
    if (!m_curPath.isEmpty()) {
        try {
            auto close = closeFile();
            co_await std::move(close);
        } catch (const std::exception &ex) {
            qCWarning(lcRecording) << "closing the last chunk failed:" << ex.what();
        }
        if (!self)
            co_return;
    }
    setState(State::Draining);
    Clock *clock = m_clock;
    // At most drainPasses sleeps of 500 ms, which is 60 s with the default of 120. The loop ends
    // early once the session has nothing pending or the queue halts.
    for (int pass = 0; pass < drainPasses && drainPending(); ++pass) {
        auto sleep = clock->sleep(500);
        co_await std::move(sleep);
        if (!self)
            co_return;
    }
    auto clean = cleanup();
    co_await std::move(clean);
}

QCoro::Task<void> LiveRecorder::cleanup()
{
    // One clean-up task serves every caller; m_cleaning is set at once, so start, pause and resume
    // refuse from here on.
    if (!m_cleanupTask) {
        m_cleaning = true;
        m_cleanupTask = std::make_unique<QCoro::Task<void>>([](LiveRecorder *rec) -> QCoro::Task<void> {
            QPointer<LiveRecorder> self(rec);
            auto wait = rec->settle();
            co_await std::move(wait);
            if (!self)
                co_return;
            // Disposal with a chunk open: it is closed and queued like any other.
            if (!rec->m_curPath.isEmpty() && rec->m_state < State::Stopping) {
                rec->m_baseSec = rec->elapsed();
                try {
                    auto close = rec->closeFile();
                    co_await std::move(close);
                } catch (const std::exception &e) {
                    qCWarning(lcRecording) << "closing the open chunk failed:" << e.what();
                }
                if (!self)
                    co_return;
            }
            rec->m_clock->cancel(rec->m_rotateTimer);
            rec->m_clock->cancel(rec->m_reopenTimer);
            rec->m_clock->cancel(rec->m_tickTimer);
            rec->m_clock->cancel(rec->m_levelTimer);
            rec->m_rotateTimer = rec->m_reopenTimer = rec->m_tickTimer = rec->m_levelTimer = 0;
            // What the release needs is copied into locals before Done is set, since the wait for
            // the host's stop may outlive the recorder.
            WakeLock *wakeLock = rec->m_wakeLockOn ? rec->m_wakeLock : nullptr;
            rec->m_wakeLockOn = false;
            const bool desktop = rec->m_desktop;
            DesktopAudio *audio = rec->m_audio;
            // Set before the wait so that the destructor does not stop the capture a second time.
            rec->m_cleanedUp = true;
            rec->setState(State::Done);
            if (desktop) {
                auto stop = audio->stop();
                co_await std::move(stop);
            }
            // Through the local: the recorder may be gone by now.
            if (wakeLock)
                wakeLock->disable();
        }(this));
    }
    co_await *m_cleanupTask;
}

void LiveRecorder::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    // Listeners are dropped at once, so the screen hears nothing more from a recorder it has
    // handed back.
    disconnect(this, &LiveRecorder::changed, nullptr, nullptr);
    disconnect(this, &LiveRecorder::elapsedChanged, nullptr, nullptr);
    disconnect(this, &LiveRecorder::levelChanged, nullptr, nullptr);
    // C++ ownership keeps the QML engine from deleting the recorder while its clean-up still runs;
    // deleteLater ends it instead.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    [](LiveRecorder *rec) -> QCoro::Task<void> {
        QPointer<LiveRecorder> self(rec);
        // A running stop cleans up by itself; either way the end is awaited.
        if (rec->m_stopTask) {
            co_await *rec->m_stopTask;
        } else {
            auto clean = rec->cleanup();
            co_await std::move(clean);
        }
        // The recorder deletes itself only after that end, and only if nothing deleted it first.
        if (self)
            self->deleteLater();
    }(this);
}

} // namespace quillory::app
