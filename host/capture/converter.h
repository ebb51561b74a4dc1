#pragma once

#include "codec_module.h"

#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace quillory::host {

// The layout of one captured buffer: interleaved 32-bit float.
struct InputFormat {
    int rate = 48000;
    int channels = 1;
    bool operator==(const InputFormat &) const = default;
};

struct AudioBuffer {
    InputFormat format;
    std::vector<float> samples; // interleaved, frames x channels
};

// One source's converter to the common format (float32, 48000 Hz, mono),
// rebuilt only when the input format changes. Resampler state carries over
// between buffers of one format, so a stream converts without seams.
class ConverterCache {
public:
    ConverterCache();
    ~ConverterCache();
    ConverterCache(const ConverterCache &) = delete;
    ConverterCache &operator=(const ConverterCache &) = delete;

    // How many converters were made so far (one per format change).
    int created() const { return m_created; }
    const std::optional<InputFormat> &format() const { return m_format; }

    // Ensures a converter for `format`; null when none can be made.
    audio::Resampler *converterFor(const InputFormat &format);
    // The common format needs no converter: drops the one kept for another.
    void useCommonFormat();
    // Room for `capacity` converted frames, reused from buffer to buffer.
    std::span<float> output(std::size_t capacity);

private:
    std::optional<InputFormat> m_format;
    std::unique_ptr<audio::Resampler> m_resampler;
    std::vector<float> m_output;
    int m_created = 0;
};

constexpr int commonRate = 48000;

// Output room for one buffer, in frames: its length at 48 kHz plus slack.
int outputCapacity(int frames, int rate);

// Converts one buffer to the common format; nothing when it cannot. Gives
// the buffer's own samples when they already are in it (no copy), else the
// cache's output, which the next conversion with that cache overwrites.
std::optional<std::span<const float>> convert(const AudioBuffer &buffer, ConverterCache &cache);
// The frames would outlive the buffer they may point into.
std::optional<std::span<const float>> convert(AudioBuffer &&buffer, ConverterCache &cache) = delete;

} // namespace quillory::host
