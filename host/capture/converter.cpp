/*
 * Converts captured buffers to 48 kHz mono float. convert passes buffers already in that format
 * straight through. For any other buffer it asks the cache for a resampler matching the buffer's
 * format, sizes the cache's reusable output with outputCapacity and returns the frames the
 * resampler produced. The cache keeps one resampler with its format; a format change drops it and
 * builds a new one from the codec module, counting each creation.
 */
#include "converter.h"

#include "capture_log.h"

#include <utility>

namespace quillory::host {

ConverterCache::ConverterCache() = default;
ConverterCache::~ConverterCache() = default;

audio::Resampler *ConverterCache::converterFor(const InputFormat &format)
{
    // Reusing the resampler carries its state across buffers of one format, so a stream has no
    // seams.
    if (m_format && *m_format == format && m_resampler)
        return m_resampler.get();

    // Clearing both first means a failed build leaves the cache empty, and the next call tries
    // again.
    m_resampler.reset();
    m_format.reset();
    if (format.rate <= 0 || format.channels <= 0)
        return nullptr;

    QString error;
    const audio::CodecModule *module = audio::codecModule(&error);
    std::unique_ptr<audio::Resampler> resampler(
        module ? module->createResampler(format.rate, format.channels, &error) : nullptr);
    if (!resampler) {
        qCWarning(lcCapture) << "no converter for" << format.rate << "Hz" << format.channels << "ch:" << error;
        return nullptr;
    }
    m_resampler = std::move(resampler);
    m_format = format;
    ++m_created;
    return m_resampler.get();
}

void ConverterCache::useCommonFormat()
{
    m_resampler.reset();
    // The format is recorded without a resampler, so switching back to another format builds a
    // fresh one, because the reuse check needs both.
    m_format = InputFormat{commonRate, 1};
}

std::span<float> ConverterCache::output(std::size_t capacity)
{
    if (m_output.size() < capacity)
        m_output.resize(capacity);
    return {m_output.data(), capacity};
}

int outputCapacity(int frames, int rate)
{
    if (rate <= 0 || frames < 0)
        return 0;
    // The product is widened to avoid int overflow. For example, 480 frames at 44100 Hz give
    // 23040000 / 44100 = 522 (truncated), plus 32 slack, for 554.
    return int(static_cast<long long>(frames) * commonRate / rate) + 32;
}

namespace {
bool isCommonFormat(const InputFormat &format)
{
    return format == InputFormat{commonRate, 1};
}
} // namespace

std::optional<std::span<const float>> convert(const AudioBuffer &buffer, ConverterCache &cache)
{
    const int channels = buffer.format.channels;
    // A partial trailing frame rejects the whole buffer.
    if (channels <= 0 || buffer.samples.size() % std::size_t(channels) != 0)
        return std::nullopt;
    if (isCommonFormat(buffer.format)) {
        cache.useCommonFormat();
        return std::span<const float>(buffer.samples);
    }
    audio::Resampler *resampler = cache.converterFor(buffer.format);
    if (!resampler)
        return std::nullopt;

    const int frames = int(buffer.samples.size() / std::size_t(channels));
    const int capacity = outputCapacity(frames, buffer.format.rate);
    const std::span<float> out = cache.output(std::size_t(capacity));
    const int got = resampler->convert(buffer.samples.data(), frames, out.data(), capacity);
    // A negative count from the resampler means failure; otherwise only the frames actually
    // produced are returned.
    if (got < 0)
        return std::nullopt;
    return std::span<const float>(out.first(std::size_t(got)));
}

} // namespace quillory::host
