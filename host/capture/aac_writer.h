#pragma once

#include <QString>

#include <memory>
#include <vector>

struct AVAudioFifo;
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;

namespace quillory::host {

// One chunk file: AAC-LC (libavcodec's own encoder), mono, 64000 bit/s, in
// an MPEG-4 container, at the sample rate it was created with (48000 Hz for
// the capture chunks). Takes mono float samples at that rate.
// finish() (or destruction) encodes the last partial frame, drains the
// encoder and writes the trailer; the container's edit list hides the
// encoder's priming, so N samples written decode as N samples.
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

    std::int64_t samplesWritten() const { return m_written; }

private:
    AacWriter() = default;
    bool encodeFrame(int frames);
    bool sendAndWrite(AVFrame *frame);

    struct Deleters {
        void operator()(AVFormatContext *ctx) const;
        void operator()(AVCodecContext *ctx) const;
        void operator()(AVFrame *frame) const;
        void operator()(AVPacket *packet) const;
        void operator()(AVAudioFifo *fifo) const;
    };
    std::unique_ptr<AVFormatContext, Deleters> m_format;
    std::unique_ptr<AVCodecContext, Deleters> m_codec;
    std::unique_ptr<AVFrame, Deleters> m_frame;
    std::unique_ptr<AVPacket, Deleters> m_packet;
    std::unique_ptr<AVAudioFifo, Deleters> m_fifo;
    AVStream *m_stream = nullptr; // owned by m_format
    std::int64_t m_pts = 0; // in samples
    std::int64_t m_written = 0;
    bool m_open = false; // header written
    bool m_finished = false;
};

// av_strerror as text.
QString avErrorText(int err);

} // namespace quillory::host
