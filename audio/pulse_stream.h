#pragma once

#include "audio_backend.h"

struct pa_stream;
struct pa_threaded_mainloop;

namespace quillory::audio {

class PulseBackend;

// One PulseAudio record stream. Construct and destroy with the main-loop
// lock NOT held and never on the PulseAudio thread.
class PulseStream : public CaptureStream {
public:
    PulseStream(
        PulseBackend *backend, pa_threaded_mainloop *loop, pa_stream *stream, int rate, StreamCallbacks callbacks);
    ~PulseStream() override;

    pa_stream *handle() const { return m_stream; }

private:
    static void onRead(pa_stream *stream, size_t bytes, void *self);
    static void onState(pa_stream *stream, void *self);

    PulseBackend *m_backend;
    pa_threaded_mainloop *m_loop;
    pa_stream *m_stream;
    int m_rate;
    StreamCallbacks m_callbacks;
    std::vector<float> m_pending; // read, not yet handed over (PulseAudio thread)
    bool m_ready = false; // touched on the PulseAudio thread only
    bool m_failed = false;
};

} // namespace quillory::audio
