#pragma once

#include "aac_writer.h"
#include "audio_backend.h"
#include "converter.h"
#include "mixer.h"

#include <QString>
#include <QThread>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QTimer;

namespace quillory::engine {
class BinaryMessenger;
class MethodResult;
struct MethodCall;
} // namespace quillory::engine

namespace quillory::host {

// The desktop capture service behind the channel "quillory/desktop_audio":
// microphone + system sound, converted to 48 kHz mono, mixed every 100 ms
// and written to the chunk file App names.
//
// Threads: the public methods are called on the main thread. All capture
// state belongs to the capture thread `q`; every method hands its work to
// `q` in call order and answers from there (replies reach App queued on the
// main thread), `inputs` too, so a hung sound server never stalls the
// window. The reply of `stop` touches no capture state.
//
// A microphone stream that fails or goes away (a sound-server restart) makes
// `level` answer the error "mic" until a reconnection, tried every second,
// has opened the same source again (and the system sound, when it was on).
//
// Chunk files that cannot be written get the error "file", whose details
// carry `reason` ("no_space" or "write"): from `openFile` when the file
// cannot be made, from `level` while the open file's writes fail, and from
// `closeFile` (details also carry the `path`) when the file it closed is not
// whole; it is closed all the same.
class DesktopAudio {
public:
    using Result = std::shared_ptr<engine::MethodResult>;

    explicit DesktopAudio(std::unique_ptr<audio::AudioBackend> backend, Mixer::Clock clock = Mixer::Clock());
    ~DesktopAudio();
    DesktopAudio(const DesktopAudio &) = delete;
    DesktopAudio &operator=(const DesktopAudio &) = delete;

    // Serves the channel on `messenger` with the PulseAudio back end; the
    // service lives as long as the messenger's handler.
    static void registerWith(engine::BinaryMessenger *messenger);
    // The same with a given service (tests hand in a fake back end).
    static void registerWith(engine::BinaryMessenger *messenger, std::shared_ptr<DesktopAudio> service);
    // The registered instance, while it lives.
    static std::shared_ptr<DesktopAudio> shared();

    // The channel's method-call handler.
    void handle(const engine::MethodCall &call, Result result);

    void inputs(Result result);
    QVariantList inputDevices();
    void start(bool system, std::optional<std::uint32_t> mic, Result result);
    void openFile(const QString &path, bool gapless, Result result);
    void closeFile(Result result);
    void level(Result result);
    void stop(Result result);

    // What runs on `q` after everything queued so far (tests and diagnostics).
    struct Snapshot {
        bool mic = false;
        bool system = false;
        int timers = 0;
        bool fileOpen = false;
        std::size_t sysPending = 0;
        std::size_t micPending = 0;
        std::uint64_t generation = 0;
        bool micLost = false;
        std::size_t carried = 0; // frames mixed after a close, held for the next file
    };
    Snapshot snapshot();

    static constexpr double rate = 48000.0;
    // Frames mixed after a closeFile are kept for a gapless openFile (the
    // rotation's gap, however slow App is to ask) up to a minute of audio;
    // beyond that no rotation is coming.
    static constexpr std::size_t carryLimit = 48000 * 60;
    static constexpr int reconnectMs = 1000;

private:
    enum class Source { System, Mic };

    void post(std::function<void()> work);
    // On `q`:
    void teardown();
    void startCapture(bool system, std::optional<std::uint32_t> mic, Result result);
    audio::BackendStatus startMic(std::optional<std::uint32_t> device);
    void startTimer();
    void mix(bool flush);
    audio::StreamCallbacks callbacksFor(Source source);
    void onSamples(Source source, std::uint64_t generation, std::vector<float> samples, int sampleRate);
    void onSystemStopped(std::uint64_t generation);
    void onMicLost(std::uint64_t generation);
    void reconnect();

    std::unique_ptr<audio::AudioBackend> m_backend;
    QThread q;
    QObject *m_q = nullptr; // lives in `q`; receives the posted work
    std::unique_ptr<audio::CaptureStream> stream; // system sound (monitor of the default sink)
    std::unique_ptr<audio::CaptureStream> engine; // microphone
    ConverterCache sysConv;
    ConverterCache micConv;
    Mixer m_mixer; // sysBuf, micBuf, sysAt, micAt and level
    std::unique_ptr<audio::AacWriter> file;
    std::optional<QString> path;
    QTimer *timer = nullptr; // child of m_q, so it lives in `q`
    // Advanced by start and stop; hand-overs from an older capture are dropped.
    std::uint64_t m_generation = 0;
    bool m_wantSystem = false;
    QByteArray m_micSource; // the source the microphone records, for a reconnection
    bool m_micLost = false;
    QTimer *m_reconnectTimer = nullptr; // child of m_q while the microphone is lost
    bool m_carrying = false; // a file was closed and no other opened yet
    std::vector<float> m_carry;
};

} // namespace quillory::host
