#pragma once

#include "codec_module.h"

#include <QString>

#include <memory>
#include <vector>

namespace quillory::host {

// One chunk file: AAC-LC (libavcodec's own encoder), mono, 64000 bit/s, in
// an MPEG-4 container, at the sample rate it was created with (48000 Hz for
// the capture chunks). Takes mono float samples at that rate.
// finish() (or destruction) encodes the last partial frame, drains the
// encoder and writes the trailer; the container's edit list hides the
// encoder's priming, so N samples written decode as N samples.
// The first writer loads the codec module.
class AacWriter {
public:
    ~AacWriter();
    AacWriter(const AacWriter &) = delete;
    AacWriter &operator=(const AacWriter &) = delete;

    // Creates the file; null with the system's error text in `error`.
    // Only the plain file protocol is used, whatever the path looks like.
    static std::unique_ptr<AacWriter> create(const QString &path, QString *error, int rate = 48000);

    // False when encoding or writing failed; the samples are then lost but
    // the writer stays usable.
    bool write(const float *samples, std::size_t count);
    bool write(const std::vector<float> &samples) { return write(samples.data(), samples.size()); }

    // Idempotent. False when the trailer could not be written.
    bool finish();

    std::int64_t samplesWritten() const { return m_encoder->samplesWritten(); }

private:
    explicit AacWriter(std::unique_ptr<ChunkEncoder> encoder);

    std::unique_ptr<ChunkEncoder> m_encoder;
};

} // namespace quillory::host
