#include "converter.h"

#include "capture_log.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace quillory::host {

void ConverterCache::SwrDeleter::operator()(SwrContext *ctx) const
{
    swr_free(&ctx);
}

ConverterCache::ConverterCache() = default;
ConverterCache::~ConverterCache() = default;

SwrContext *ConverterCache::converterFor(const InputFormat &format)
{
    if (m_format && *m_format == format && m_swr)
        return m_swr.get();

    m_swr.reset();
    m_format.reset();
    if (format.rate <= 0 || format.channels <= 0)
        return nullptr;

    AVChannelLayout inLayout;
    av_channel_layout_default(&inLayout, format.channels);
    AVChannelLayout outLayout = AV_CHANNEL_LAYOUT_MONO;
    SwrContext *raw = nullptr;
    int err = swr_alloc_set_opts2(
        &raw, &outLayout, AV_SAMPLE_FMT_FLT, commonRate, &inLayout, AV_SAMPLE_FMT_FLT, format.rate, 0, nullptr);
    av_channel_layout_uninit(&inLayout);
    std::unique_ptr<SwrContext, SwrDeleter> swr(raw);
    if (err >= 0)
        err = swr_init(swr.get());
    if (err < 0) {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(err, text, sizeof text);
        qCWarning(lcCapture) << "no converter for" << format.rate << "Hz" << format.channels << "ch:" << text;
        return nullptr;
    }
    m_swr = std::move(swr);
    m_format = format;
    ++m_created;
    return m_swr.get();
}

int outputCapacity(int frames, int rate)
{
    if (rate <= 0 || frames < 0)
        return 0;
    return int(static_cast<long long>(frames) * commonRate / rate) + 32;
}

std::optional<std::vector<float>> convert(const AudioBuffer &buffer, ConverterCache &cache)
{
    const int channels = buffer.format.channels;
    if (channels <= 0 || buffer.samples.size() % std::size_t(channels) != 0)
        return std::nullopt;
    SwrContext *swr = cache.converterFor(buffer.format);
    if (!swr)
        return std::nullopt;

    const int frames = int(buffer.samples.size() / std::size_t(channels));
    const int capacity = outputCapacity(frames, buffer.format.rate);
    std::vector<float> out(static_cast<std::size_t>(capacity));
    const uint8_t *in[] = {reinterpret_cast<const uint8_t *>(buffer.samples.data())};
    uint8_t *outPlanes[] = {reinterpret_cast<uint8_t *>(out.data())};
    const int got = swr_convert(swr, outPlanes, capacity, in, frames);
    if (got < 0)
        return std::nullopt;
    out.resize(std::size_t(got));
    return out;
}

} // namespace quillory::host
