#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace quillory::host {

// Aligns, sums and clips the two capture sources (48 kHz mono float) and
// keeps the meter level. Not thread-safe: lives on the capture thread.
class Mixer {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    // Monotonic, so a wall-clock change cannot make a silent source "live".
    using Clock = std::function<TimePoint()>;

    explicit Mixer(Clock clock = [] { return std::chrono::steady_clock::now(); });

    // A source counts as live while its last buffer is younger than this.
    static constexpr std::chrono::milliseconds liveWindow{500};

    void appendSys(std::span<const float> samples);
    void appendMic(std::span<const float> samples);

    // One mixing step: the frames to write (empty when nothing was mixed).
    // `flush` takes everything pending, padding the shorter source with silence.
    // The frames live in a buffer of the mixer's own, reused by every step so
    // the capture path allocates nothing per step: valid until the next mix.
    const std::vector<float> &mix(bool flush);

    void clearSys() { m_sysBuf.clear(); }
    void clearMic() { m_micBuf.clear(); }
    void clearBuffers();
    void resetLevel() { m_level = 0.0f; }

    float level() const { return m_level; }
    std::size_t sysPending() const { return m_sysBuf.size(); }
    std::size_t micPending() const { return m_micBuf.size(); }

    // Mean power in dB mapped linearly from -50 dB (0) to 0 dB (1).
    static float levelOf(float sumOfSquares, std::size_t frames);

private:
    bool isLive(const std::optional<TimePoint> &at, TimePoint now) const;

    Clock m_clock;
    std::vector<float> m_sysBuf;
    std::vector<float> m_micBuf;
    std::vector<float> m_out;
    std::optional<TimePoint> m_sysAt; // none = the distant past
    std::optional<TimePoint> m_micAt;
    float m_level = 0.0f;
};

} // namespace quillory::host
