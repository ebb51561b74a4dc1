#pragma once

#include "codec_module.h"

#include <QString>

#include <memory>
#include <vector>

namespace quillory::audio {

// One chunk file: AAC-LC (libavcodec's own encoder), mono, 64000 bit/s, in
// a fragmented MPEG-4 container (an .m4a any MP4 reader plays), at the
// sample rate it was created with (48000 Hz for the capture chunks). Takes
// mono float samples at that rate.
// A fragment of about one second reaches the disk as soon as it is cut, so
// a file whose writer died (a kill, a power cut, a failed trailer) still
// holds all but its last second, once cut after its last whole fragment.
// finish() (or destruction) encodes the last partial frame, drains the
// encoder and writes the last fragment; the edit list hides the encoder's
// priming, so N samples written present as N samples.
// The first writer loads the codec module.
class AacWriter {
public:
    ~AacWriter();
    AacWriter(const AacWriter &) = delete;
    AacWriter &operator=(const AacWriter &) = delete;

    // Creates the file; null with the system's error text in `error` and
    // its errno in `errnum` (EIO when it is none). Only the plain file
    // protocol is used, whatever the path looks like.
    static std::unique_ptr<AacWriter> create(
        const QString &path, QString *error, int rate = 48000, int *errnum = nullptr);

    // False when encoding or writing failed; the samples are then lost but
    // the writer stays usable.
    bool write(const float *samples, std::size_t count);
    bool write(const std::vector<float> &samples) { return write(samples.data(), samples.size()); }

    // Idempotent. False when the file is not whole: its trailer, or an
    // earlier write, failed.
    bool finish();

    std::int64_t samplesWritten() const { return m_encoder->samplesWritten(); }
    // errno of the first write to the file that failed, 0 while all went.
    int lastError() const { return m_encoder->lastError(); }

private:
    explicit AacWriter(std::unique_ptr<ChunkEncoder> encoder);

    std::unique_ptr<ChunkEncoder> m_encoder;
};

} // namespace quillory::audio
