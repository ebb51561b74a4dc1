#include "live_recorder.h"

#include "chunk_uploader.h"
#include "core/temp_dir.h"
#include "platform/wake_lock.h"
#include "recording/desktop_audio.h"

#include <QDir>
#include <QLoggingCategory>
#include <QPointer>
#include <QQmlEngine>

#include <cmath>

Q_DECLARE_LOGGING_CATEGORY(lcDesktopAudio)

namespace quillory::app {

RecorderError::RecorderError(const QString &c)
    : std::runtime_error(("RecorderError(" + c + ")").toStdString())
    , code(c)
{
}

LiveRecorder::Activity::Activity(LiveRecorder *recorder)
    : m_recorder(recorder)
{
    ++recorder->m_activities;
}

LiveRecorder::Activity::~Activity()
{
    if (m_recorder) {
        --m_recorder->m_activities;
        m_recorder->maybeDeleteSelf();
    }
}

LiveRecorder::LiveRecorder(QString sessionId, int startIdx, double startSec, QObject *parent)
    : LiveRecorder(std::move(sessionId), startIdx, startSec, Deps{}, parent)
{
}

LiveRecorder::LiveRecorder(QString sessionId, int startIdx, double startSec, Deps deps, QObject *parent)
    : QObject(parent)
    , m_sessionId(std::move(sessionId))
    , m_nextIdx(startIdx)
    , m_baseSec(startSec)
    , m_clock(deps.clock ? deps.clock : &Clock::current())
    , m_uploader(deps.uploader ? deps.uploader : &ChunkUploader::current())
    , m_wakeLock(deps.wakeLock ? deps.wakeLock : &WakeLock::current())
    , m_tempRoot(std::move(deps.tempRoot))
{
}

LiveRecorder::~LiveRecorder()
{
    m_clock->cancel(m_rotateTimer);
    m_clock->cancel(m_tickTimer);
    m_clock->cancel(m_levelTimer);
    // Deleted without stop() or dispose(): nothing may keep the microphone on.
    if (m_desktop && !m_cleanedUp)
        DesktopAudio::stop();
    if (m_wakeLockOn)
        m_wakeLock->disable();
}

double LiveRecorder::elapsed() const
{
    if (m_paused || !m_runStart)
        return m_baseSec;
    return m_baseSec + double(m_clock->monotonicMs() - *m_runStart) / 1000.0;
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
}

QCoro::Task<void> LiveRecorder::start()
{
    if (m_stopped || m_startTask)
        co_return;
    m_startTask = std::make_unique<QCoro::Task<void>>(startDesktop());
    co_await *m_startTask;
}

QCoro::Task<void> LiveRecorder::startDesktop()
{
    Activity activity(this);
    QPointer<LiveRecorder> self(this);
    const std::optional<MicDevice> mic = co_await DesktopAudio::pickMic();
    if (!self)
        co_return;
    const bool system = DesktopAudio::useSystem();
    // Computed before the co_await: GCC 12 miscompiles ?: inside one.
    std::optional<qint64> micId;
    if (mic)
        micId = mic->id;
    const std::optional<QString> code = co_await DesktopAudio::start(micId, system);
    const bool fatal = code == QLatin1String("mic_denied") || code == QLatin1String("mic");
    if (!self) {
        if (!fatal)
            DesktopAudio::stop();
        co_return;
    }
    if (fatal)
        throw RecorderError(*code);

    m_desktop = true;
    m_systemAudio = system && !code;
    m_startWarning = code.value_or(QString());
    m_inputName = mic ? mic->name : QString();
    notify();

    const QString root = m_tempRoot.isEmpty() ? privateTempDir() : m_tempRoot;
    const QString dir = root.isEmpty() ? QString() : root + QString::fromLatin1("/live_") + pathSafeId(m_sessionId);
    if (dir.isEmpty() || !QDir().mkpath(dir))
        throw RecorderError(QString::fromLatin1("file"));
    m_dir = dir;
    m_wakeLock->enable();
    m_wakeLockOn = true;
    m_levelTimer = m_clock->periodic(150, this, [this] { pollLevel(); });
    m_tickTimer = m_clock->periodic(500, this, [this] { notify(); });
    m_runStart = m_clock->monotonicMs();
    co_await startFile();
}

QCoro::Task<void> LiveRecorder::pause()
{
    // While starting there is no chunk to close yet, and the first one would
    // open behind the pause.
    const bool starting = m_startTask && !m_startTask->isReady();
    if (m_paused || m_busy || m_stopped || starting || !m_runStart)
        co_return;
    Activity activity(this);
    m_baseSec = elapsed();
    m_paused = true;
    notify();
    try {
        co_await closeFile();
    } catch (const std::exception &e) {
        qCWarning(lcDesktopAudio) << "closing the chunk on pause failed:" << e.what();
    }
}

QCoro::Task<void> LiveRecorder::resume()
{
    if (!m_paused || m_stopped)
        co_return;
    Activity activity(this);
    QPointer<LiveRecorder> self(this);
    m_paused = false;
    notify();
    m_runStart = m_clock->monotonicMs();
    bool failed = false;
    try {
        co_await startFile();
    } catch (const std::exception &e) {
        qCWarning(lcDesktopAudio) << "opening a chunk on resume failed:" << e.what();
        failed = true;
    }
    if (failed && self) {
        m_error = QString::fromLatin1("mic");
        notify();
    }
}

QCoro::Task<void> LiveRecorder::settle()
{
    QPointer<LiveRecorder> self(this);
    if (m_startTask && !m_startTask->isReady()) {
        try {
            co_await *m_startTask;
        } catch (...) {
            // start() reports its own failure to its caller.
        }
    }
    if (self && m_busy && m_rotateTask && !m_rotateTask->isReady())
        co_await *m_rotateTask;
}

bool LiveRecorder::drainPending() const
{
    return (!m_queue.isEmpty() && !m_unauthorized) || m_flushing;
}

QCoro::Task<int> LiveRecorder::stop()
{
    Activity activity(this);
    QPointer<LiveRecorder> self(this);
    m_stopped = true;
    co_await settle();
    if (!self)
        co_return 0;
    const double e = elapsed();
    const int seconds = int(std::lround(e));
    if (!m_paused) {
        m_baseSec = e;
        m_paused = true;
        try {
            co_await closeFile();
        } catch (const std::exception &ex) {
            qCWarning(lcDesktopAudio) << "closing the last chunk failed:" << ex.what();
        }
        if (!self)
            co_return seconds;
    }
    notify();
    Clock *clock = m_clock;
    for (int pass = 0; pass < 120 && drainPending(); ++pass) {
        flush();
        co_await clock->sleep(500);
        if (!self)
            co_return seconds;
    }
    co_await cleanup();
    co_return seconds;
}

QCoro::Task<void> LiveRecorder::cleanup()
{
    m_stopped = true;
    if (!m_cleanupTask)
        m_cleanupTask = std::make_unique<QCoro::Task<void>>(runCleanup());
    co_await *m_cleanupTask;
}

QCoro::Task<void> LiveRecorder::runCleanup()
{
    Activity activity(this);
    QPointer<LiveRecorder> self(this);
    co_await settle();
    if (!self)
        co_return;
    m_clock->cancel(m_rotateTimer);
    m_clock->cancel(m_tickTimer);
    m_clock->cancel(m_levelTimer);
    m_rotateTimer = m_tickTimer = m_levelTimer = 0;
    WakeLock *wakeLock = m_wakeLockOn ? m_wakeLock : nullptr;
    m_wakeLockOn = false;
    const bool desktop = m_desktop;
    m_cleanedUp = true;
    notify();
    if (desktop)
        co_await DesktopAudio::stop();
    // Through the local: the recorder may be gone by now.
    if (wakeLock)
        wakeLock->disable();
}

void LiveRecorder::dispose()
{
    if (m_disposed)
        return;
    if (!m_stopped)
        cleanup();
    m_disposed = true;
    disconnect(this, &LiveRecorder::changed, nullptr, nullptr);
    setParent(nullptr);
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    maybeDeleteSelf();
}

void LiveRecorder::maybeDeleteSelf()
{
    if (m_disposed && m_activities == 0 && !m_flushing)
        deleteLater();
}

QCoro::Task<void> LiveRecorder::pollLevel()
{
    QPointer<LiveRecorder> self(this);
    double v = 0.0;
    if (!m_paused) {
        try {
            v = co_await DesktopAudio::level();
        } catch (...) {
            co_return; // a failed poll changes nothing this tick
        }
        if (!self)
            co_return;
    }
    m_level = v;
    m_levels.append(v);
    while (m_levels.size() > 120)
        m_levels.removeFirst();
    notify();
}

} // namespace quillory::app
