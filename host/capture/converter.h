#pragma once

#include <memory>
#include <optional>
#include <vector>

struct SwrContext;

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
    SwrContext *converterFor(const InputFormat &format);

private:
    struct SwrDeleter {
        void operator()(SwrContext *ctx) const;
    };
    std::optional<InputFormat> m_format;
    std::unique_ptr<SwrContext, SwrDeleter> m_swr;
    int m_created = 0;
};

constexpr int commonRate = 48000;

// Output room for one buffer, in frames: its length at 48 kHz plus slack.
int outputCapacity(int frames, int rate);

// Converts one buffer to the common format; nothing when it cannot.
std::optional<std::vector<float>> convert(const AudioBuffer &buffer, ConverterCache &cache);

} // namespace quillory::host
