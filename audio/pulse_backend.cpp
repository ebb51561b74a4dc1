/*
 * Drives a PulseAudio threaded main loop from the capture thread. connect() starts the loop thread
 * and a context. The calls here take the loop lock only around PulseAudio calls, then release it
 * and block in waitUntil until the awaited state is reached or the time limit passes. Callbacks on
 * the loop thread only fill caller-owned query structs and call wake(). openMic, reopenMic and
 * openMonitor find their source through server and source info requests and hand it to openStream,
 * which wraps the new record stream in a PulseStream and waits until it is ready or failed.
 */
#include "pulse_backend.h"

#include "capture_log.h"
#include "pulse_stream.h"

#include <pulse/pulseaudio.h>

namespace quillory::audio {

std::unique_ptr<AudioBackend> makePulseBackend()
{
    return std::make_unique<PulseBackend>();
}

namespace {
// RAII for the main-loop lock.
class Locked {
public:
    explicit Locked(pa_threaded_mainloop *loop)
        : m_loop(loop)
    {
        pa_threaded_mainloop_lock(m_loop);
    }
    ~Locked() { pa_threaded_mainloop_unlock(m_loop); }
    Locked(const Locked &) = delete;
    Locked &operator=(const Locked &) = delete;

private:
    pa_threaded_mainloop *m_loop;
};

// Bridge for C callbacks whose userdata is the backend.
void wakeBackend(void *self)
{
    static_cast<PulseBackend *>(self)->wake();
}
} // namespace

PulseBackend::PulseBackend() = default;

PulseBackend::~PulseBackend()
{
    if (!m_loop)
        return;
    {
        // The context is dropped under the lock, but the lock is released before the loop thread
        // is stopped, since stopping must happen without it.
        Locked lock(m_loop);
        dropContext();
    }
    pa_threaded_mainloop_stop(m_loop);
    pa_threaded_mainloop_free(m_loop);
}

void PulseBackend::dropContext()
{
    if (!m_context)
        return;
    // Clearing the state callback first keeps a late state change from reaching wakeBackend after
    // the context is gone or the backend is destroyed.
    pa_context_set_state_callback(m_context, nullptr, nullptr);
    pa_context_disconnect(m_context);
    pa_context_unref(m_context);
    m_context = nullptr;
}

// Checks `done` under the lock and, until it holds or waitLimit passes, sleeps on m_wake for at
// most 20 ms a round; returns whether `done` held. The lock is held only for the check, because
// the loop thread needs it to run the callbacks that make `done` true.
bool PulseBackend::waitUntil(const std::function<bool()> &done)
{
    const auto deadline = std::chrono::steady_clock::now() + waitLimit;
    for (;;) {
        {
            Locked lock(m_loop);
            if (done())
                return true;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return false;
        // Wake-ups may be missed between the check and the wait; the short
        // slice bounds that delay.
        std::unique_lock<std::mutex> lk(m_wakeMutex);
        m_wake.wait_until(lk, std::min(deadline, now + std::chrono::milliseconds(20)));
    }
}

BackendStatus PulseBackend::statusFromError()
{
    // Without a context the error counts as a refused connection; only an access error maps to
    // Denied, all others to Failed.
    const int err = m_context ? pa_context_errno(m_context) : PA_ERR_CONNECTIONREFUSED;
    return err == PA_ERR_ACCESS ? BackendStatus::Denied : BackendStatus::Failed;
}

BackendStatus PulseBackend::connect()
{
    // The loop thread is made once and kept across reconnects; only the context is replaced.
    if (!m_loop) {
        m_loop = pa_threaded_mainloop_new();
        if (!m_loop)
            return BackendStatus::Failed;
        pa_threaded_mainloop_set_name(m_loop, "quillory-pulse");
        if (pa_threaded_mainloop_start(m_loop) < 0) {
            pa_threaded_mainloop_free(m_loop);
            m_loop = nullptr;
            return BackendStatus::Failed;
        }
    }
    {
        Locked lock(m_loop);
        // A ready context is reused, so connect() may be called before each open.
        if (m_context && pa_context_get_state(m_context) == PA_CONTEXT_READY)
            return BackendStatus::Ok;
        dropContext(); // failed or terminated: start afresh
        m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "Quillory");
        if (!m_context)
            return BackendStatus::Failed;
        pa_context_set_state_callback(
            m_context, [](pa_context *, void *self) { wakeBackend(self); }, this);
        // No autospawn: a missing server is "no microphone", not a new daemon.
        if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            const BackendStatus status = statusFromError();
            dropContext();
            return status;
        }
    }
    pa_context_state_t state = PA_CONTEXT_UNCONNECTED;
    // The wait's result is not checked: on a timeout `state` keeps the last state seen, which is
    // neither ready nor failed, and that path returns Failed.
    waitUntil([&] {
        state = pa_context_get_state(m_context);
        return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
    });
    Locked lock(m_loop);
    if (state == PA_CONTEXT_READY)
        return BackendStatus::Ok;
    // Only a failed context is asked for its errno; a terminated or still-connecting one gives
    // Failed.
    const BackendStatus status = state == PA_CONTEXT_FAILED ? statusFromError() : BackendStatus::Failed;
    qCWarning(lcCapture) << "sound server not reachable:" << pa_strerror(pa_context_errno(m_context));
    dropContext();
    return status;
}

namespace {
// Runs one info request to completion (or the limit); `result` is filled by
// the request's callback on the PulseAudio thread.
template <typename Start>
bool runOperation(
    pa_threaded_mainloop *loop, const std::function<bool(const std::function<bool()> &)> &wait, Start start)
{
    // The request is started under the lock and waited for without it; false when it could not
    // start or did not end in time, in which case `result` may be unfilled.
    pa_operation *op = nullptr;
    {
        Locked lock(loop);
        op = start();
        if (!op)
            return false;
    }
    const bool finished = wait([&] { return pa_operation_get_state(op) != PA_OPERATION_RUNNING; });
    Locked lock(loop);
    if (!finished)
        pa_operation_cancel(op); // its callback must not fire into a dead frame
    pa_operation_unref(op);
    return finished;
}

// Filled from the first entry the callback reports; `found` ignores later entries, and the
// end-of-list call only wakes the waiter.
struct SourceQuery {
    PulseBackend *backend = nullptr;
    bool found = false;
    QByteArray name;
    int rate = 0;
    bool monitor = false;
};

void onSourceInfo(pa_context *, const pa_source_info *info, int eol, void *userdata)
{
    auto *q = static_cast<SourceQuery *>(userdata);
    if (eol == 0 && info && !q->found) {
        q->found = true;
        q->name = info->name;
        q->rate = int(info->sample_spec.rate);
        // A monitor source carries the index of the sink it monitors; a real input has
        // PA_INVALID_INDEX here.
        q->monitor = info->monitor_of_sink != PA_INVALID_INDEX;
    }
    q->backend->wake();
}
} // namespace

// Empty when the request fails, times out or returns no info; a missing default name becomes an
// empty array.
std::optional<PulseBackend::Defaults> PulseBackend::serverDefaults()
{
    struct Query {
        PulseBackend *backend;
        std::optional<Defaults> defaults;
    } query{this, std::nullopt};
    // Binds waitUntil to this backend for runOperation, which takes only a plain function.
    auto wait = [this](const std::function<bool()> &done) { return waitUntil(done); };
    runOperation(m_loop, wait, [&] {
        return pa_context_get_server_info(
            m_context,
            [](pa_context *, const pa_server_info *info, void *userdata) {
                auto *q = static_cast<Query *>(userdata);
                if (info)
                    q->defaults = Defaults{QByteArray(info->default_source_name ? info->default_source_name : ""),
                        QByteArray(info->default_sink_name ? info->default_sink_name : "")};
                q->backend->wake();
            },
            &query);
    });
    return query.defaults;
}

std::optional<PulseBackend::Source> PulseBackend::sourceByIndex(std::uint32_t index)
{
    SourceQuery query;
    query.backend = this;
    auto wait = [this](const std::function<bool()> &done) { return waitUntil(done); };
    runOperation(
        m_loop, wait, [&] { return pa_context_get_source_info_by_index(m_context, index, onSourceInfo, &query); });
    // Not found covers a missing source, a failed request and a timeout alike.
    if (!query.found)
        return std::nullopt;
    return Source{query.name, query.rate, query.monitor};
}

std::optional<PulseBackend::Source> PulseBackend::sourceByName(const QByteArray &name)
{
    SourceQuery query;
    query.backend = this;
    auto wait = [this](const std::function<bool()> &done) { return waitUntil(done); };
    runOperation(m_loop, wait,
        [&] { return pa_context_get_source_info_by_name(m_context, name.constData(), onSourceInfo, &query); });
    if (!query.found)
        return std::nullopt;
    return Source{query.name, query.rate, query.monitor};
}

// Null when the sink is unknown, the request fails or times out, or the sink reports no monitor
// name.
std::optional<QByteArray> PulseBackend::monitorOfSink(const QByteArray &sink)
{
    struct Query {
        PulseBackend *backend;
        std::optional<QByteArray> monitor;
    } query{this, std::nullopt};
    auto wait = [this](const std::function<bool()> &done) { return waitUntil(done); };
    runOperation(m_loop, wait, [&] {
        return pa_context_get_sink_info_by_name(
            m_context, sink.constData(),
            [](pa_context *, const pa_sink_info *info, int eol, void *userdata) {
                auto *q = static_cast<Query *>(userdata);
                if (eol == 0 && info && info->monitor_source_name && *info->monitor_source_name)
                    q->monitor = QByteArray(info->monitor_source_name);
                q->backend->wake();
            },
            &query);
    });
    return query.monitor;
}

OpenedStream PulseBackend::openMic(std::optional<std::uint32_t> index, StreamCallbacks callbacks)
{
    if (!m_context)
        return {};
    std::optional<Source> source;
    // PA_INVALID_INDEX counts as no choice, the same as no index.
    if (index && *index != PA_INVALID_INDEX) {
        source = sourceByIndex(*index);
        if (source && source->monitor)
            source.reset(); // a monitor is no microphone: use the default input
    }
    if (!source)
        return openDefaultMic(std::move(callbacks));
    // A chosen source with no rate fails outright rather than falling back to the default.
    if (source->rate <= 0)
        return {};
    return openStream("Microphone", source->name, source->rate, std::move(callbacks));
}

OpenedStream PulseBackend::reopenMic(const QByteArray &name, StreamCallbacks callbacks)
{
    if (!m_context)
        return {};
    // An empty name, or a source now gone, monitoring or rateless, falls back to the default
    // input.
    std::optional<Source> source = name.isEmpty() ? std::nullopt : sourceByName(name);
    if (!source || source->monitor || source->rate <= 0)
        return openDefaultMic(std::move(callbacks));
    return openStream("Microphone", source->name, source->rate, std::move(callbacks));
}

OpenedStream PulseBackend::openDefaultMic(StreamCallbacks callbacks)
{
    // Rate 0 records at the default source's own rate.
    return openDefaultInput(0, std::move(callbacks));
}

OpenedStream PulseBackend::openDefaultInput(int rate, StreamCallbacks callbacks)
{
    if (!m_context)
        return {};
    const auto defaults = serverDefaults();
    if (!defaults || defaults->source.isEmpty())
        return {};
    // Looked up again by name to learn its rate and whether it is a monitor. A caller's rate
    // overrides the source's: 16000 on a 44100 Hz source records at 16000.
    const std::optional<Source> source = sourceByName(defaults->source);
    // A machine whose only "input" is a monitor has no microphone;
    // recording it would record the system sound twice.
    if (!source || source->monitor || source->rate <= 0)
        return {};
    // At a rate of the caller's the server resamples.
    return openStream("Microphone", source->name, rate > 0 ? rate : source->rate, std::move(callbacks));
}

OpenedStream PulseBackend::openMonitor(StreamCallbacks callbacks)
{
    if (!m_context)
        return {};
    const auto defaults = serverDefaults();
    // "auto_null" is the stand-in output that module-always-sink adds while
    // the machine has no real one (pipewire-pulse always loads it): nobody
    // hears it, and it goes, ending the stream, when a real output comes.
    // Recording it would claim the computer's sound where there is none.
    if (!defaults || defaults->sink.isEmpty() || defaults->sink == fallbackSink)
        return {};
    // The monitor is recorded at a fixed 48000 Hz whatever the sink runs at.
    const auto monitor = monitorOfSink(defaults->sink);
    if (!monitor)
        return {};
    return openStream("System sound", *monitor, 48000, std::move(callbacks));
}

// Returns a stream only once the server reports it ready; on any other outcome the PulseStream is
// destroyed on return and the status comes back with no stream and no source name.
OpenedStream PulseBackend::openStream(const char *name, const QByteArray &source, int rate, StreamCallbacks callbacks)
{
    pa_stream *raw = nullptr;
    {
        Locked lock(m_loop);
        // One float32 channel in native byte order; 48000 Hz is 192000 bytes a second.
        const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, std::uint32_t(rate), 1};
        raw = pa_stream_new(m_context, name, &spec, nullptr);
        // Status is read from the context's errno, so an access error still reports Denied.
        if (!raw)
            return {statusFromError(), nullptr, {}};
    }
    // Owns `raw` from here on; its destructor disconnects it.
    auto stream = std::make_unique<PulseStream>(this, m_loop, raw, rate, std::move(callbacks));
    {
        Locked lock(m_loop);
        pa_buffer_attr attr;
        // All other fields stay at -1 for the server to choose.
        attr.maxlength = std::uint32_t(-1);
        attr.tlength = std::uint32_t(-1);
        attr.prebuf = std::uint32_t(-1);
        attr.minreq = std::uint32_t(-1);
        // rate / 10 frames of four bytes: at 48000 Hz that is 4800 frames, 19200 bytes; at 44100
        // Hz, 4410 frames, 17640 bytes.
        attr.fragsize = std::uint32_t(rate / 10 * sizeof(float)); // 100 ms, the mixer's step
        // ADJUST_LATENCY asks the server to size its buffering to fragsize; DONT_MOVE keeps the
        // server from moving the stream to another source.
        const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE);
        if (pa_stream_connect_record(raw, source.constData(), &attr, flags) < 0) {
            const BackendStatus status = statusFromError();
            return {status, nullptr, {}};
        }
    }
    pa_stream_state_t state = PA_STREAM_UNCONNECTED;
    // The wait's result is not checked: a timeout leaves a state short of ready and takes the
    // failure path below.
    waitUntil([&] {
        state = pa_stream_get_state(stream->handle());
        return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
    });
    if (state == PA_STREAM_READY)
        return {BackendStatus::Ok, std::move(stream), source};
    BackendStatus status = BackendStatus::Failed;
    {
        Locked lock(m_loop);
        // Taken under the lock because the context is shared with the loop thread.
        status = statusFromError();
        qCWarning(lcCapture) << "record stream on" << source
                             << "did not start:" << pa_strerror(pa_context_errno(m_context));
    }
    return {status, nullptr, {}};
}

} // namespace quillory::audio
