// The input list, on a short-lived main loop of its own: it runs on the
// caller's thread and shares nothing with the capture connection.
#include "pulse_backend.h"

#include <pulse/pulseaudio.h>

#include <chrono>

namespace quillory::audio {

namespace {
// State shared by inputs() and the callbacks. `step` moves from Connecting to Asking once, when
// the context becomes ready, and the wait ends when `failed` is set or both requests are answered
// in the Asking step.
struct InputsQuery {
    enum Step { Connecting, Asking, Done } step = Connecting;
    int pending = 0; // info requests still running
    QByteArray defaultSource;
    bool failed = false;
    struct Entry {
        std::uint32_t index;
        QByteArray name;
        QString description;
    };
    std::vector<Entry> sources;
};

// Records the default source name when the server reports one, and counts this request as answered
// even when `info` is null.
void onServerInfo(pa_context *, const pa_server_info *info, void *userdata)
{
    auto *q = static_cast<InputsQuery *>(userdata);
    if (info && info->default_source_name)
        q->defaultSource = info->default_source_name;
    --q->pending;
}

// Called once for each source with `eol` 0, then once more with `eol` > 0 at the end of the list,
// or with `eol` < 0 on error; only these final calls decrement `pending`, so the whole list counts
// as one request.
void onSourceList(pa_context *, const pa_source_info *info, int eol, void *userdata)
{
    auto *q = static_cast<InputsQuery *>(userdata);
    if (eol < 0) {
        q->failed = true;
        --q->pending;
        return;
    }
    if (eol > 0) {
        --q->pending;
        return;
    }
    // Monitors are outputs seen as inputs; never offer one as a microphone.
    if (!info || info->monitor_of_sink != PA_INVALID_INDEX)
        return;
    // The label falls back from the description to the name, and a source with neither is left
    // out.
    QString label = QString::fromUtf8(info->description ? info->description : "");
    if (label.isEmpty())
        label = QString::fromUtf8(info->name ? info->name : "");
    if (label.isEmpty())
        return;
    q->sources.push_back({info->index, QByteArray(info->name ? info->name : ""), label});
}

void onContextState(pa_context *context, void *userdata)
{
    auto *q = static_cast<InputsQuery *>(userdata);
    const pa_context_state_t state = pa_context_get_state(context);
    // The step check sends the two requests only once, even if the ready state is reported again.
    if (state == PA_CONTEXT_READY && q->step == InputsQuery::Connecting) {
        q->step = InputsQuery::Asking;
        // Set before either request starts: each request decrements it once when it finishes, so 2
        // reaches 0 only after both are done.
        q->pending = 2;
        if (pa_operation *op = pa_context_get_server_info(context, onServerInfo, q))
            pa_operation_unref(op);
        else
            q->failed = true;
        if (pa_operation *op = pa_context_get_source_info_list(context, onSourceList, q))
            pa_operation_unref(op);
        else
            q->failed = true;
    } else if (!PA_CONTEXT_IS_GOOD(state)) {
        // Any state outside the good range (failed or terminated) ends the wait at once.
        q->failed = true;
    }
}
} // namespace

// Lists the capture sources by driving a private pa_mainloop by hand on the calling thread, so
// every callback runs inside this function and writes `query` without locking; any failure or the
// 2 s deadline yields an empty list, the same as having no inputs.
QList<InputDevice> PulseBackend::inputs()
{
    pa_mainloop *loop = pa_mainloop_new();
    if (!loop)
        return {};
    InputsQuery query;
    pa_context *context = pa_context_new(pa_mainloop_get_api(loop), "Quillory");
    if (context) {
        pa_context_set_state_callback(context, onContextState, &query);
        // NOAUTOSPAWN connects only to a server that is already running; without one, connect
        // fails here and the loop below exits before its first pass.
        if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            query.failed = true;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!query.failed && !(query.step == InputsQuery::Asking && query.pending <= 0)) {
            const auto left
                = std::chrono::duration_cast<std::chrono::microseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                query.failed = true;
                break;
            }
            // The poll timeout is in microseconds, capped at 100 ms so the deadline is checked
            // often; with 1.35 s left it waits up to 100000 µs, and with 40 ms left up to 40000
            // µs.
            if (pa_mainloop_prepare(loop, int(std::min<long long>(left.count(), 100000))) < 0
                || pa_mainloop_poll(loop) < 0 || pa_mainloop_dispatch(loop) < 0) {
                query.failed = true;
            }
        }
        // Callbacks must not reach `query` once this frame is gone.
        pa_context_set_state_callback(context, nullptr, nullptr);
        pa_context_disconnect(context);
        pa_context_unref(context);
    }
    pa_mainloop_free(loop);
    if (query.failed)
        return {};

    QList<InputDevice> devices;
    for (const auto &source : query.sources)
        devices.append({source.index, source.description, source.name == query.defaultSource});
    return devices;
}

} // namespace quillory::audio
