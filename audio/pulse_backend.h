#pragma once

#include "audio_backend.h"

#include <QByteArray>

#include <chrono>
#include <condition_variable>
#include <functional>

struct pa_context;
struct pa_threaded_mainloop;

namespace quillory::audio {

// libpulse on a threaded main loop, created on the first connect() and kept
// for the process. Waits for the server are bounded, so a hung server turns
// into a failure instead of a hang of the capture thread.
class PulseBackend : public AudioBackend {
public:
    PulseBackend();
    ~PulseBackend() override;

    QList<InputDevice> inputs() override;
    BackendStatus connect() override;
    OpenedStream openMic(std::optional<std::uint32_t> index, StreamCallbacks callbacks) override;
    OpenedStream reopenMic(const QByteArray &source, StreamCallbacks callbacks) override;
    OpenedStream openMonitor(StreamCallbacks callbacks) override;

    // The server's default source recorded at `rate` Hz, mono (0: the
    // source's own rate); fails when the default is a monitor.
    OpenedStream openDefaultInput(int rate, StreamCallbacks callbacks);

    static constexpr std::chrono::seconds waitLimit{5};
    // The sink module-always-sink adds while no real output exists; its
    // monitor is no system sound (openMonitor fails on it).
    static constexpr const char *fallbackSink = "auto_null";

    // Called from PulseAudio callbacks (on its thread) to wake a waiter.
    void wake() { m_wake.notify_all(); }

private:
    struct Source {
        QByteArray name;
        int rate = 0;
        bool monitor = false;
    };
    struct Defaults {
        QByteArray source;
        QByteArray sink;
    };
    std::optional<Defaults> serverDefaults();
    std::optional<Source> sourceByIndex(std::uint32_t index);
    std::optional<Source> sourceByName(const QByteArray &name);
    std::optional<QByteArray> monitorOfSink(const QByteArray &sink);
    OpenedStream openDefaultMic(StreamCallbacks callbacks);
    OpenedStream openStream(const char *name, const QByteArray &source, int rate, StreamCallbacks callbacks);
    BackendStatus statusFromError();
    // Polls `done` under the main-loop lock until it holds or the limit passes.
    bool waitUntil(const std::function<bool()> &done);
    void dropContext();

    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    std::mutex m_wakeMutex;
    std::condition_variable m_wake;
};

} // namespace quillory::audio
