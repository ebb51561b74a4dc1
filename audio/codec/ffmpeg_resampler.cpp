// The capture's resampler on libswresample, inside the codec module.
#include "ffmpeg_codec.h"

#include <memory>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace quillory::audio {

namespace {
// Output rate of every resampler made here, whatever input rate is passed in.
constexpr int outputRate = 48000;

struct SwrDeleter {
    void operator()(SwrContext *ctx) const { swr_free(&ctx); }
};

class SwrResampler : public Resampler {
public:
    explicit SwrResampler(SwrContext *swr)
        : m_swr(swr)
    {
    }
    // Mono interleaved and planar data share one layout, so each buffer goes in as a single plane;
    // swr_convert returns the frames written, at most capacity, or a negative error.
    int convert(const float *in, int frames, float *out, int capacity) override
    {
        const uint8_t *inPlanes[] = {reinterpret_cast<const uint8_t *>(in)};
        uint8_t *outPlanes[] = {reinterpret_cast<uint8_t *>(out)};
        return swr_convert(m_swr.get(), outPlanes, capacity, inPlanes, frames);
    }

private:
    std::unique_ptr<SwrContext, SwrDeleter> m_swr;
};
} // namespace

Resampler *createResampler(int rate, int channels, QString *error)
{
    AVChannelLayout inLayout;
    // inLayout is only needed during setup and is released below whatever the result.
    av_channel_layout_default(&inLayout, channels);
    AVChannelLayout outLayout = AV_CHANNEL_LAYOUT_MONO;
    SwrContext *raw = nullptr;
    int err = swr_alloc_set_opts2(
        &raw, &outLayout, AV_SAMPLE_FMT_FLT, outputRate, &inLayout, AV_SAMPLE_FMT_FLT, rate, 0, nullptr);
    av_channel_layout_uninit(&inLayout);
    // Owns the context from here, so a failed swr_init still frees it.
    std::unique_ptr<SwrContext, SwrDeleter> swr(raw);
    if (err >= 0)
        err = swr_init(swr.get());
    if (err < 0) {
        if (error)
            *error = avErrorText(err);
        return nullptr;
    }
    // The caller owns the returned resampler.
    return new SwrResampler(swr.release());
}

} // namespace quillory::audio
