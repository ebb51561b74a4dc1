#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace quillory::app {

// The microphone recorder of voice commands: one short recording at a time,
// into an AAC-LC file in MPEG-4 (44100 Hz, one channel, 64000 bit/s).
// Everything runs on the main thread; `amplitude` is emitted there.
class MicRecorder : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~MicRecorder() override = default;

    // True when this program may record the microphone.
    virtual QCoro::Task<bool> hasPermission() = 0;
    // Starts recording into `path` (created or replaced); throws when the
    // microphone cannot be opened or the file cannot be written.
    virtual QCoro::Task<void> start(QString path) = 0;
    // Ends the recording: the last samples are encoded and the file is
    // finished before it returns its path; none when nothing was recording.
    virtual QCoro::Task<std::optional<QString>> stop() = 0;
    // Lets go of the microphone at once. A recording still running is
    // finished the same way and its file left where it is.
    virtual void release() = 0;

    // How often `amplitude` is reported while recording (milliseconds).
    void setAmplitudePeriod(int ms) { m_periodMs = ms; }
    int amplitudePeriod() const { return m_periodMs; }

signals:
    // The level since the last report in dBFS (RMS; −160 for silence).
    void amplitude(double dbfs);

private:
    int m_periodMs = 120;
};

} // namespace quillory::app

namespace quillory::app {
class Clock;

// The desktop's recorder: the system's default input through PulseAudio,
// timed by the current services' clock or by `clock`.
std::unique_ptr<MicRecorder> makeMicRecorder(QObject *parent = nullptr);
std::unique_ptr<MicRecorder> makeMicRecorder(Clock &clock, QObject *parent = nullptr);
} // namespace quillory::app
