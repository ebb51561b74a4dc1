#include "desktop_audio.h"

#include "capture_log.h"

#include "method_channel.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <cerrno>

namespace quillory::host {

namespace {
// What App is told about a chunk file that cannot be written: the disk is
// full, or the file cannot be written for another reason.
QVariantMap fileFailure(int errnum, const std::optional<QString> &path = std::nullopt)
{
    QVariantMap details{{QStringLiteral("reason"),
        errnum == ENOSPC || errnum == EDQUOT ? QStringLiteral("no_space") : QStringLiteral("write")}};
    if (path)
        details.insert(QStringLiteral("path"), *path);
    return details;
}

Mixer::Clock orSteady(Mixer::Clock clock)
{
    if (clock)
        return clock;
    return [] { return std::chrono::steady_clock::now(); };
}
} // namespace

DesktopAudio::DesktopAudio(std::unique_ptr<audio::AudioBackend> backend, Mixer::Clock clock)
    : m_backend(std::move(backend))
    , m_mixer(orSteady(std::move(clock)))
{
    q.setObjectName(QStringLiteral("quillory.desktop-audio"));
    m_q = new QObject;
    m_q->moveToThread(&q);
    q.start();
}

DesktopAudio::~DesktopAudio()
{
    // Streams, timer and file belong to `q`: release them there, then end it.
    QMetaObject::invokeMethod(
        m_q,
        [this] {
            teardown();
            file.reset();
        },
        Qt::BlockingQueuedConnection);
    q.quit();
    q.wait();
    delete m_q;
}

void DesktopAudio::post(std::function<void()> work)
{
    QMetaObject::invokeMethod(m_q, std::move(work), Qt::QueuedConnection);
}

DesktopAudio::Snapshot DesktopAudio::snapshot()
{
    Snapshot s;
    QMetaObject::invokeMethod(
        m_q,
        [&] {
            s.mic = engine != nullptr;
            s.system = stream != nullptr;
            s.timers = int(m_q->findChildren<QTimer *>().size()) - (m_reconnectTimer ? 1 : 0);
            s.fileOpen = file != nullptr;
            s.sysPending = m_mixer.sysPending();
            s.micPending = m_mixer.micPending();
            s.generation = m_generation;
            s.micLost = m_micLost;
            s.carried = m_carry.size();
        },
        Qt::BlockingQueuedConnection);
    return s;
}

void DesktopAudio::inputs(Result result)
{
    post([this, result] { result->success(inputDevices()); });
}

QVariantList DesktopAudio::inputDevices()
{
    QVariantList list;
    for (const audio::InputDevice &d : m_backend->inputs())
        list.append(QVariantMap{{QStringLiteral("id"), qlonglong(d.id)}, {QStringLiteral("name"), d.name},
            {QStringLiteral("isDefault"), d.isDefault}});
    return list;
}

void DesktopAudio::start(bool system, std::optional<std::uint32_t> mic, Result result)
{
    post([this, system, mic, result] { startCapture(system, mic, result); });
}

void DesktopAudio::stop(Result result)
{
    result->success();
    post([this] { teardown(); });
}

void DesktopAudio::openFile(const QString &filePath, bool gapless, Result result)
{
    post([this, filePath, gapless, result] {
        const QString normalised = QDir::cleanPath(QFileInfo(filePath).absoluteFilePath());
        // Reopening the file being written: finish it first, or both writers
        // would share one file.
        if (path && !filePath.isEmpty() && *path == normalised) {
            file.reset();
            path.reset();
        }
        QString error;
        int errnum = 0;
        auto writer = audio::AacWriter::create(filePath, &error, int(rate), &errnum);
        if (!writer) {
            qCWarning(lcCapture) << "chunk file not created:" << error;
            result->error(QStringLiteral("file"), error, fileFailure(errnum));
            return;
        }
        if (file) {
            // The old file is finished without the samples still pending for it.
            m_mixer.clearBuffers();
        } else if (gapless) {
            // The next chunk of a rotation (or the first after start): what was
            // captured since the close goes in first, the pending samples follow.
            if (m_carrying && !m_carry.empty() && !writer->write(m_carry))
                qCWarning(lcCapture) << "samples of the rotation gap not written";
        } else {
            // After a pause: nothing captured during it is recorded.
            m_mixer.clearBuffers();
        }
        m_carrying = false;
        m_carry.clear();
        file = std::move(writer);
        path = normalised;
        result->success();
    });
}

void DesktopAudio::closeFile(Result result)
{
    post([this, result] {
        mix(true);
        const std::optional<QString> closed = std::move(path);
        path.reset();
        const bool whole = !file || file->finish();
        const int errnum = file ? file->lastError() : 0;
        m_carrying = file != nullptr;
        m_carry.clear();
        file.reset();
        if (!whole) {
            // What reached the disk stays readable up to its last whole
            // fragment; App must not take the file for a finished one.
            qCWarning(lcCapture) << "chunk file not finished cleanly";
            result->error(QStringLiteral("file"), QStringLiteral("the chunk file was not finished"),
                fileFailure(errnum ? errnum : EIO, closed));
            return;
        }
        result->success(closed ? QVariant(*closed) : QVariant());
    });
}

void DesktopAudio::level(Result result)
{
    post([this, result] {
        if (file && file->lastError())
            result->error(QStringLiteral("file"), QStringLiteral("the chunk file cannot be written"),
                fileFailure(file->lastError()));
        else if (m_micLost)
            result->error(QStringLiteral("mic"));
        else
            result->success(double(m_mixer.level()));
    });
}

void DesktopAudio::teardown()
{
    delete timer;
    timer = nullptr;
    delete m_reconnectTimer;
    m_reconnectTimer = nullptr;
    m_micLost = false;
    m_wantSystem = false;
    m_micSource.clear();
    m_carrying = false;
    m_carry.clear();
    ++m_generation;
    engine.reset();
    stream.reset(); // not awaited: the stream's end is of no interest
    m_mixer.clearBuffers();
    m_mixer.resetLevel();
}

void DesktopAudio::startCapture(bool system, std::optional<std::uint32_t> mic, Result result)
{
    teardown(); // at most one capture; an open file stays open

    // PulseAudio has no permission prompt; a server that refuses us is the
    // nearest thing to a denied microphone.
    switch (m_backend->connect()) {
    case audio::BackendStatus::Ok:
        break;
    case audio::BackendStatus::Denied:
        result->error(QStringLiteral("mic_denied"));
        return;
    case audio::BackendStatus::Failed:
        result->error(QStringLiteral("mic"));
        return;
    }
    switch (startMic(mic)) {
    case audio::BackendStatus::Ok:
        break;
    case audio::BackendStatus::Denied:
        result->error(QStringLiteral("mic_denied"));
        return;
    case audio::BackendStatus::Failed:
        result->error(QStringLiteral("mic"));
        return;
    }
    startTimer();
    m_wantSystem = system;
    // The first file takes what is captured before App opens it.
    m_carrying = true;
    if (!system) {
        result->success();
        return;
    }
    audio::OpenedStream opened = m_backend->openMonitor(callbacksFor(Source::System));
    if (opened.status != audio::BackendStatus::Ok || !opened.stream) {
        // The microphone and the timer go on: App records the microphone alone.
        result->error(QStringLiteral("screen_denied"));
        return;
    }
    stream = std::move(opened.stream);
    result->success();
}

audio::BackendStatus DesktopAudio::startMic(std::optional<std::uint32_t> device)
{
    audio::OpenedStream opened = m_backend->openMic(device, callbacksFor(Source::Mic));
    if (opened.status == audio::BackendStatus::Ok && !opened.stream)
        return audio::BackendStatus::Failed;
    engine = std::move(opened.stream);
    m_micSource = opened.source;
    return opened.status;
}

void DesktopAudio::startTimer()
{
    timer = new QTimer(m_q);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(100);
    QObject::connect(timer, &QTimer::timeout, m_q, [this] { mix(false); });
    timer->start(); // first step 100 ms from now
}

audio::StreamCallbacks DesktopAudio::callbacksFor(Source source)
{
    const std::uint64_t generation = m_generation;
    audio::StreamCallbacks callbacks;
    // Both run on the back end's thread: copy, then hand over to `q`.
    callbacks.data = [this, source, generation](std::vector<float> samples, int sampleRate) {
        post([this, source, generation, samples = std::move(samples), sampleRate]() mutable {
            onSamples(source, generation, std::move(samples), sampleRate);
        });
    };
    if (source == Source::System)
        callbacks.failed = [this, generation] { post([this, generation] { onSystemStopped(generation); }); };
    else
        callbacks.failed = [this, generation] { post([this, generation] { onMicLost(generation); }); };
    return callbacks;
}

void DesktopAudio::onSamples(Source source, std::uint64_t generation, std::vector<float> samples, int sampleRate)
{
    if (generation != m_generation)
        return; // queued before a stop or a new start
    ConverterCache &cache = source == Source::System ? sysConv : micConv;
    const AudioBuffer buffer{InputFormat{sampleRate, 1}, std::move(samples)};
    const auto converted = convert(buffer, cache);
    if (!converted)
        return;
    if (source == Source::System)
        m_mixer.appendSys(*converted);
    else
        m_mixer.appendMic(*converted);
}

void DesktopAudio::onSystemStopped(std::uint64_t generation)
{
    if (generation != m_generation || !stream)
        return;
    qCInfo(lcCapture) << "system sound stream stopped; recording the microphone alone";
    m_mixer.clearSys();
    stream.reset();
}

void DesktopAudio::onMicLost(std::uint64_t generation)
{
    if (generation != m_generation || m_micLost)
        return;
    qCWarning(lcCapture) << "microphone stream lost; reconnecting";
    m_micLost = true;
    m_mixer.clearMic();
    m_reconnectTimer = new QTimer(m_q);
    m_reconnectTimer->setInterval(reconnectMs);
    QObject::connect(m_reconnectTimer, &QTimer::timeout, m_q, [this] { reconnect(); });
    m_reconnectTimer->start();
}

void DesktopAudio::reconnect()
{
    // Streams of a dead server go first: the connection is made afresh.
    engine.reset();
    if (m_wantSystem)
        stream.reset();
    ++m_generation; // notices of the old streams no longer count
    if (m_backend->connect() != audio::BackendStatus::Ok)
        return;
    audio::OpenedStream mic = m_backend->reopenMic(m_micSource, callbacksFor(Source::Mic));
    if (mic.status != audio::BackendStatus::Ok || !mic.stream)
        return;
    engine = std::move(mic.stream);
    if (!mic.source.isEmpty())
        m_micSource = mic.source;
    if (m_wantSystem) {
        audio::OpenedStream monitor = m_backend->openMonitor(callbacksFor(Source::System));
        if (monitor.status == audio::BackendStatus::Ok && monitor.stream)
            stream = std::move(monitor.stream);
    }
    qCInfo(lcCapture) << "microphone stream reconnected";
    m_micLost = false;
    delete m_reconnectTimer;
    m_reconnectTimer = nullptr;
}

void DesktopAudio::mix(bool flush)
{
    const std::vector<float> &frames = m_mixer.mix(flush);
    if (frames.empty())
        return;
    if (file) {
        file->write(frames); // a failed write loses this step only
    } else if (m_carrying) {
        m_carry.insert(m_carry.end(), frames.begin(), frames.end());
        if (m_carry.size() > carryLimit) {
            m_carry.clear(); // no next file came: a pause, or App is gone
            m_carrying = false;
        }
    }
}

} // namespace quillory::host
