#include "pulse_stream.h"

#include "pulse_backend.h"

#include <pulse/pulseaudio.h>

#include <cstring>

namespace quillory::audio {

PulseStream::PulseStream(
    PulseBackend *backend, pa_threaded_mainloop *loop, pa_stream *stream, int rate, StreamCallbacks callbacks)
    : m_backend(backend)
    , m_loop(loop)
    , m_stream(stream)
    , m_rate(rate)
    , m_callbacks(std::move(callbacks))
{
    pa_threaded_mainloop_lock(m_loop);
    pa_stream_set_state_callback(m_stream, &PulseStream::onState, this);
    pa_stream_set_read_callback(m_stream, &PulseStream::onRead, this);
    pa_threaded_mainloop_unlock(m_loop);
}

PulseStream::~PulseStream()
{
    // Under the lock no callback is running; with them cleared none runs later.
    pa_threaded_mainloop_lock(m_loop);
    pa_stream_set_read_callback(m_stream, nullptr, nullptr);
    pa_stream_set_state_callback(m_stream, nullptr, nullptr);
    const pa_stream_state_t state = pa_stream_get_state(m_stream);
    if (state == PA_STREAM_READY || state == PA_STREAM_CREATING)
        pa_stream_disconnect(m_stream);
    pa_stream_unref(m_stream);
    pa_threaded_mainloop_unlock(m_loop);
}

void PulseStream::onRead(pa_stream *stream, size_t, void *userdata)
{
    auto *self = static_cast<PulseStream *>(userdata);
    std::vector<float> &samples = self->m_pending;
    while (pa_stream_readable_size(stream) > 0) {
        const void *data = nullptr;
        size_t bytes = 0;
        if (pa_stream_peek(stream, &data, &bytes) < 0 || bytes == 0)
            break;
        if (data) { // null data with a size is a hole: skip it
            const std::size_t at = samples.size();
            samples.resize(at + bytes / sizeof(float));
            std::memcpy(samples.data() + at, data, (bytes / sizeof(float)) * sizeof(float));
        }
        pa_stream_drop(stream);
    }
    // Sources without latency control (pipes, some USB devices) deliver in
    // small pieces: hand over in steps of at least 50 ms, well inside the
    // mixer's 100 ms cadence and its 0.5 s liveness window.
    if (samples.size() >= std::size_t(self->m_rate / 20) && self->m_callbacks.data) {
        std::vector<float> out;
        out.swap(samples);
        samples.reserve(std::size_t(self->m_rate / 10));
        self->m_callbacks.data(std::move(out), self->m_rate);
    }
}

void PulseStream::onState(pa_stream *stream, void *userdata)
{
    auto *self = static_cast<PulseStream *>(userdata);
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (state == PA_STREAM_READY)
        self->m_ready = true;
    if (self->m_ready && !self->m_failed && (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED)) {
        self->m_failed = true;
        if (self->m_callbacks.failed)
            self->m_callbacks.failed();
    }
    self->m_backend->wake();
}

} // namespace quillory::audio
