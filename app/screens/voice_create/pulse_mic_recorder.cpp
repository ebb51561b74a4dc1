/*
 * Records the default PulseAudio input into an AAC file: start opens the writer and the capture
 * stream, the data callback encodes samples and sums their squares on PulseAudio's thread, a
 * periodic clock timer turns those sums into amplitude reports on the main thread, and stop,
 * release or the destructor finish the recording. At most one recording exists at a time; start
 * throws while one runs.
 */
#include "pulse_mic_recorder.h"

#include "aac_writer.h"
#include "app_log.h"
#include "pulse_backend.h"

#include <QFile>
#include <QLoggingCategory>

#include <cmath>
#include <mutex>
#include <stdexcept>

namespace quillory::app {

namespace {
constexpr double kSilenceDb = -160;
}

struct PulseMicRecorder::Backend {
    audio::PulseBackend pulse;
};

// One recording: the file being written and the level since the last
// report. The stream's callbacks run on PulseAudio's thread; everything
// they touch is behind the mutex.
struct PulseMicRecorder::Recording {
    QString path;
    std::mutex mutex;
    std::unique_ptr<audio::AacWriter> writer;
    double sumSquares = 0;
    qint64 count = 0;
    bool failed = false;
    // Destroyed before the writer is finished: no callback runs afterwards.
    std::unique_ptr<audio::CaptureStream> stream;
};

PulseMicRecorder::PulseMicRecorder(QObject *parent)
    : PulseMicRecorder(services().clock(), parent)
{
}

PulseMicRecorder::PulseMicRecorder(Clock &clock, QObject *parent)
    : MicRecorder(parent)
    , m_clock(clock)
    , m_backend(std::make_unique<Backend>())
{
}

PulseMicRecorder::~PulseMicRecorder()
{
    release();
}

QCoro::Task<bool> PulseMicRecorder::hasPermission()
{
    // The sound server refusing this client is the desktop's "no".
    co_return m_backend->pulse.connect() != audio::BackendStatus::Denied;
}

QCoro::Task<void> PulseMicRecorder::start(QString path)
{
    if (m_recording)
        throw std::runtime_error("already recording");
    // Only Ok lets a recording start, whereas hasPermission treats every status but Denied as
    // allowed.
    if (m_backend->pulse.connect() != audio::BackendStatus::Ok)
        throw std::runtime_error("sound server not reachable");
    auto recording = std::make_unique<Recording>();
    recording->path = path;
    QString error;
    recording->writer = audio::AacWriter::create(path, &error, kRate);
    if (!recording->writer)
        throw std::runtime_error(("cannot write the voice file: " + error).toStdString());
    Recording *rec = recording.get();
    audio::StreamCallbacks callbacks;
    // Runs on PulseAudio's thread; a failed write marks the recording failed, but capture and
    // level sums go on.
    callbacks.data = [rec](std::vector<float> samples, int) {
        std::lock_guard lock(rec->mutex);
        for (float s : samples)
            rec->sumSquares += double(s) * s;
        rec->count += qint64(samples.size());
        if (rec->writer && !rec->writer->write(samples))
            rec->failed = true;
    };
    callbacks.failed = [rec] {
        std::lock_guard lock(rec->mutex);
        rec->failed = true;
    };
    audio::OpenedStream opened = m_backend->pulse.openDefaultInput(kRate, std::move(callbacks));
    // On this failure nothing is kept: m_recording stays empty and no timer is started.
    if (opened.status != audio::BackendStatus::Ok || !opened.stream) {
        // The empty file goes: it never held a recording.
        recording->writer->finish();
        recording->writer.reset();
        QFile::remove(path);
        throw std::runtime_error("no microphone to record");
    }
    recording->stream = std::move(opened.stream);
    m_recording = std::move(recording);
    // The period is read once here; setAmplitudePeriod during a recording applies from the next
    // start.
    m_levelTimer = m_clock.periodic(amplitudePeriod(), this, [this] { reportLevel(); });
    co_return;
}

void PulseMicRecorder::reportLevel()
{
    if (!m_recording)
        return;
    double sum = 0;
    qint64 count = 0;
    {
        std::lock_guard lock(m_recording->mutex);
        // Swapping with zeros reads and resets both accumulators in one locked step, so each
        // report covers only the samples since the previous one.
        std::swap(sum, m_recording->sumSquares);
        std::swap(count, m_recording->count);
    }
    const double rms = count > 0 ? std::sqrt(sum / double(count)) : 0;
    // Example: an RMS of 0.1 gives −20 dBFS; an RMS of 1e-9 would give −180 and is clamped to
    // −160, as is a period with no samples.
    emit amplitude(rms > 0 ? std::max(kSilenceDb, 20 * std::log10(rms)) : kSilenceDb);
}

std::optional<QString> PulseMicRecorder::finishRecording()
{
    // With nothing recording it still cancels the timer and then returns none.
    m_clock.cancel(m_levelTimer);
    m_levelTimer = 0;
    if (!m_recording)
        return std::nullopt;
    std::unique_ptr<Recording> rec = std::move(m_recording);
    // The stream goes first so no callback can write while the writer finishes; that is why the
    // mutex is not taken below.
    rec->stream.reset();
    // The last partial frame, the encoder's drain and the trailer.
    if (!rec->writer->finish())
        qCWarning(lcMic) << "voice file not finished";
    m_lastWritten = rec->writer->samplesWritten();
    if (rec->failed)
        qCWarning(lcMic) << "voice recording lost samples";
    // A recording with a failed finish or lost samples still returns its path; the problems are
    // only logged.
    return rec->path;
}

QCoro::Task<std::optional<QString>> PulseMicRecorder::stop()
{
    co_return finishRecording();
}

void PulseMicRecorder::release()
{
    // A recording still running is finished and left where it is.
    finishRecording();
}

qint64 PulseMicRecorder::samplesWritten() const
{
    // Once a recording has ended this is the count kept from its writer; before any recording it
    // is 0.
    if (!m_recording)
        return m_lastWritten;
    std::lock_guard lock(m_recording->mutex);
    return m_recording->writer ? m_recording->writer->samplesWritten() : 0;
}

std::unique_ptr<MicRecorder> makeMicRecorder(QObject *parent)
{
    return std::make_unique<PulseMicRecorder>(parent);
}

std::unique_ptr<MicRecorder> makeMicRecorder(Clock &clock, QObject *parent)
{
    return std::make_unique<PulseMicRecorder>(clock, parent);
}

} // namespace quillory::app
