/*
 * Collects the system and microphone samples in two buffers and stamps each source's latest
 * arrival with the injected clock. Each mix step takes as many frames as the live sources can
 * supply, then sums and clips them into a reused output buffer. The meter level comes from those
 * same frames.
 */
#include "mixer.h"

#include <algorithm>
#include <cmath>

namespace quillory::host {

Mixer::Mixer(Clock clock)
    : m_clock(std::move(clock))
{
}

void Mixer::appendSys(std::span<const float> samples)
{
    m_sysBuf.insert(m_sysBuf.end(), samples.begin(), samples.end());
    m_sysAt = m_clock();
}

void Mixer::appendMic(std::span<const float> samples)
{
    m_micBuf.insert(m_micBuf.end(), samples.begin(), samples.end());
    m_micAt = m_clock();
}

void Mixer::clearBuffers()
{
    m_sysBuf.clear();
    m_micBuf.clear();
}

bool Mixer::isLive(const std::optional<TimePoint> &at, TimePoint now) const
{
    return at && now - *at < liveWindow;
}

float Mixer::levelOf(float sumOfSquares, std::size_t frames)
{
    if (frames == 0)
        return 0.0f;
    // The floor of 1e-10 (-100 dB) keeps the log finite for silence, and the clamp turns it into
    // 0; for example, mean power 0.01 gives -20 dB and a level of (-20+50)/50 = 0.6.
    const double power = std::max(double(sumOfSquares) / double(frames), 1e-10);
    const double level = (10.0 * std::log10(power) + 50.0) / 50.0;
    return float(std::clamp(level, 0.0, 1.0));
}

const std::vector<float> &Mixer::mix(bool flush)
{
    const TimePoint now = m_clock();
    const bool sysLive = isLive(m_sysAt, now);
    const bool micLive = isLive(m_micAt, now);

    std::size_t n = 0;
    if (flush) {
        n = std::max(m_sysBuf.size(), m_micBuf.size());
    } else if (sysLive && micLive) {
        // With both sources live, only frames that both have are mixed, so each sample meets its
        // counterpart and the longer buffer's surplus waits for the next step.
        n = std::min(m_sysBuf.size(), m_micBuf.size());
    } else if (sysLive) {
        n = m_sysBuf.size();
        // The source that stopped sending has its stale remainder dropped rather than mixed later
        // out of step.
        m_micBuf.clear();
    } else if (micLive) {
        n = m_micBuf.size();
        m_sysBuf.clear();
    }

    m_out.clear();
    if (n == 0) {
        // A live source with nothing new keeps the previous level, which falls to 0 only once both
        // sources are past liveWindow.
        if (!sysLive && !micLive)
            m_level = 0.0f;
        return m_out;
    }

    m_out.resize(n); // keeps its capacity: no allocation once steps are of a steady size
    float *out = m_out.data();
    float sum = 0.0f; // float32 like the meter it feeds; exact enough for ~4800 frames
    for (std::size_t i = 0; i < n; ++i) {
        const float sys = i < m_sysBuf.size() ? m_sysBuf[i] : 0.0f;
        const float mic = i < m_micBuf.size() ? m_micBuf[i] : 0.0f;
        const float v = std::clamp(sys + mic, -1.0f, 1.0f);
        out[i] = v;
        sum += v * v;
    }
    m_sysBuf.erase(m_sysBuf.begin(), m_sysBuf.begin() + std::ptrdiff_t(std::min(n, m_sysBuf.size())));
    m_micBuf.erase(m_micBuf.begin(), m_micBuf.begin() + std::ptrdiff_t(std::min(n, m_micBuf.size())));
    m_level = levelOf(sum, n);
    return m_out;
}

} // namespace quillory::host
