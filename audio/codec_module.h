#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

namespace quillory::audio {

// The FFmpeg side of capture lives in a module of its own, loaded when the
// first chunk file or resampler is made: FFmpeg and its dependencies are a
// large part of start-up and memory, and most sessions never record.

// Writes one AAC chunk file (see AacWriter for the format).
class ChunkEncoder {
public:
    virtual ~ChunkEncoder() = default;
    virtual bool write(const float *samples, std::size_t count) = 0;
    virtual bool finish() = 0; // idempotent
    virtual std::int64_t samplesWritten() const = 0;
    // errno of the first failed write to the file (0: none); nothing
    // written after it reaches the file.
    virtual int lastError() const = 0;
};

// Float32 interleaved at `rate` x `channels` to float32 48 kHz mono,
// keeping its state from one buffer to the next.
class Resampler {
public:
    virtual ~Resampler() = default;
    // Frames written to `out` (at most `capacity`), negative on failure.
    virtual int convert(const float *in, int frames, float *out, int capacity) = 0;
};

struct CodecModule {
    int version;
    // Null with the reason in `error` and its errno (EIO when it is no
    // system error) in `errnum`.
    ChunkEncoder *(*createEncoder)(const QString &path, int rate, QString *error, int *errnum);
    Resampler *(*createResampler)(int rate, int channels, QString *error);
};

constexpr int codecModuleVersion = 2;

// The module's entry point, resolved by name.
#define QUILLORY_CODEC_ENTRY "quillory_codec_module"
using CodecModuleEntry = const CodecModule *(*)();

// The loaded module, loading it on the first call; null with the reason in
// `error` when it cannot be loaded. Thread-safe.
const CodecModule *codecModule(QString *error);

} // namespace quillory::audio
