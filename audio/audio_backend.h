#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quillory::audio {

// One real audio input, as `inputs` reports it.
struct InputDevice {
    std::uint32_t id = 0;
    QString name;
    bool isDefault = false;
};

enum class BackendStatus {
    Ok,
    Denied, // the sound server refuses this client
    Failed,
};

// What a capture stream delivers. Both run on the back end's own thread.
struct StreamCallbacks {
    // Interleaved float32 samples at `rate` Hz, mono.
    std::function<void(std::vector<float> samples, int rate)> data;
    // The stream ended with an error after it had started.
    std::function<void()> failed;
};

// A running record stream. Destroying it disconnects it; no callback runs
// once the destructor has returned.
class CaptureStream {
public:
    virtual ~CaptureStream() = default;
};

struct OpenedStream {
    BackendStatus status = BackendStatus::Failed;
    std::unique_ptr<CaptureStream> stream;
    // The server's name of the source recorded; stays valid across a server
    // restart, where indices do not.
    QByteArray source;
};

// The sound system behind the capture service. Everything but inputs()
// is called on the capture thread only; every call returns within a
// bounded time.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Real input sources (no monitors), in the server's order; empty when
    // the server cannot be asked. Safe from any thread.
    virtual QList<InputDevice> inputs() = 0;

    // Connects to the sound server if not connected yet.
    virtual BackendStatus connect() = 0;

    // The microphone: the source with `index` when that is a real input,
    // else the default source. Fails when there is no real input.
    virtual OpenedStream openMic(std::optional<std::uint32_t> index, StreamCallbacks callbacks) = 0;

    // The microphone again after the server went away: the source named so
    // (as openMic reported it) when it is back, else the default source.
    virtual OpenedStream reopenMic(const QByteArray &source, StreamCallbacks callbacks) = 0;

    // The computer's own sound: the monitor of the default sink, 48 kHz mono.
    virtual OpenedStream openMonitor(StreamCallbacks callbacks) = 0;
};

// The PulseAudio back end (also serves PipeWire through pipewire-pulse).
std::unique_ptr<AudioBackend> makePulseBackend();

} // namespace quillory::audio
