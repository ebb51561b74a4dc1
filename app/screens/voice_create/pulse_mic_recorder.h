#pragma once

#include "app_services.h"
#include "clock.h"
#include "mic_recorder.h"

#include <memory>

namespace quillory::app {

// The voice-command recorder of the desktop: the sound server's default
// input through PulseAudio (no device choice; the saved desk_mic belongs to
// live recording), 44100 Hz mono, into AAC-LC in MPEG-4 at 64000 bit/s.
// Samples are encoded on PulseAudio's thread as they come; the amplitude
// is read on the main thread every period. Automatic gain has no
// per-stream switch on PulseAudio (the source volume is the gain), and
// echo cancellation and noise suppression are never applied to a plain
// record stream.
class PulseMicRecorder final : public MicRecorder {
    Q_OBJECT

public:
    static constexpr int kRate = 44100;

    // Timed by the current services' clock, or by `clock`.
    explicit PulseMicRecorder(QObject *parent = nullptr);
    explicit PulseMicRecorder(Clock &clock, QObject *parent = nullptr);
    ~PulseMicRecorder() override;

    QCoro::Task<bool> hasPermission() override;
    QCoro::Task<void> start(QString path) override;
    QCoro::Task<std::optional<QString>> stop() override;
    void release() override;

    // Samples handed to the encoder in the running or last recording.
    qint64 samplesWritten() const;

private:
    struct Recording;
    std::optional<QString> finishRecording();
    void reportLevel();

    struct Backend;
    Clock &m_clock;
    std::unique_ptr<Backend> m_backend;
    std::unique_ptr<Recording> m_recording;
    Clock::TimerId m_levelTimer = 0;
    qint64 m_lastWritten = 0;
};

} // namespace quillory::app
