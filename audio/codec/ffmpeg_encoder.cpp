// The chunk encoder on libavcodec/libavformat, inside the codec module.
#include "ffmpeg_codec.h"

#include "capture_log.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
}

namespace quillory::audio {

namespace {
constexpr int bitRate = 64000;
constexpr std::int64_t fragmentMicroseconds = 1000000;

struct Deleters {
    void operator()(AVFormatContext *ctx) const
    {
        if (ctx && ctx->pb)
            avio_closep(&ctx->pb);
        avformat_free_context(ctx);
    }
    void operator()(AVCodecContext *ctx) const { avcodec_free_context(&ctx); }
    void operator()(AVFrame *frame) const { av_frame_free(&frame); }
    void operator()(AVPacket *packet) const { av_packet_free(&packet); }
    void operator()(AVAudioFifo *fifo) const { av_audio_fifo_free(fifo); }
};

class FfmpegEncoder : public ChunkEncoder {
public:
    ~FfmpegEncoder() override { finish(); }
    static std::unique_ptr<FfmpegEncoder> create(const QString &path, int rate, QString *error, int *errnum);
    bool write(const float *samples, std::size_t count) override;
    bool finish() override;
    std::int64_t samplesWritten() const override { return m_written; }
    int lastError() const override { return systemError(m_error); }

private:
    // Hands what the muxer has written to the system; the file's error so far.
    int flushed();

    bool encodeFrame(int frames);
    bool sendAndWrite(AVFrame *frame);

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
    bool m_finishedOk = false;
    int m_error = 0; // first write failure, sticky: the file holds nothing after it
};
} // namespace

int systemError(int err)
{
    // FFmpeg's codes for system errors are the negated errno.
    return err < 0 && err > -4096 ? -err : (err < 0 ? EIO : 0);
}

QString avErrorText(int err)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    if (av_strerror(err, text, sizeof text) < 0)
        return QStringLiteral("error %1").arg(err);
    return QString::fromUtf8(text);
}

std::unique_ptr<FfmpegEncoder> FfmpegEncoder::create(const QString &path, int rate, QString *error, int *errnum)
{
    auto fail = [error, errnum](int err) -> std::unique_ptr<FfmpegEncoder> {
        if (error)
            *error = avErrorText(err);
        if (errnum)
            *errnum = systemError(err);
        return nullptr;
    };
    if (path.isEmpty())
        return fail(AVERROR(ENOENT));
    if (rate <= 0)
        return fail(AVERROR(EINVAL));

    auto w = std::make_unique<FfmpegEncoder>();

    AVFormatContext *fmt = nullptr;
    int err = avformat_alloc_output_context2(&fmt, nullptr, "mp4", nullptr);
    if (err < 0 || !fmt)
        return fail(err < 0 ? err : AVERROR(ENOMEM));
    w->m_format.reset(fmt);

    const AVCodec *codec = avcodec_find_encoder_by_name("aac");
    if (!codec)
        return fail(AVERROR_ENCODER_NOT_FOUND);
    w->m_codec.reset(avcodec_alloc_context3(codec));
    if (!w->m_codec)
        return fail(AVERROR(ENOMEM));
    AVCodecContext *c = w->m_codec.get();
    c->sample_fmt = AV_SAMPLE_FMT_FLTP;
    c->sample_rate = rate;
    c->bit_rate = bitRate;
    c->time_base = AVRational{1, rate};
    av_channel_layout_default(&c->ch_layout, 1); // cannot fail for one channel
    if (fmt->oformat->flags & AVFMT_GLOBALHEADER)
        c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // The fast coder: the same AAC-LC stream at about three times the speed
    // of the default, which matters on a machine busy with a meeting.
    AVDictionary *codecOptions = nullptr;
    err = av_dict_set(&codecOptions, "aac_coder", "fast", 0);
    if (err >= 0)
        err = avcodec_open2(c, codec, &codecOptions);
    av_dict_free(&codecOptions);
    if (err < 0)
        return fail(err);

    w->m_stream = avformat_new_stream(fmt, nullptr);
    if (!w->m_stream)
        return fail(AVERROR(ENOMEM));
    w->m_stream->time_base = c->time_base;
    if ((err = avcodec_parameters_from_context(w->m_stream->codecpar, c)) < 0)
        return fail(err);

    // "file:" + an absolute path, and only the file protocol allowed: a path
    // can never be taken for another protocol's URL.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const QByteArray url = "file:" + QFile::encodeName(absolute);
    AVDictionary *options = nullptr;
    err = av_dict_set(&options, "protocol_whitelist", "file", 0);
    if (err >= 0)
        err = avio_open2(&fmt->pb, url.constData(), AVIO_FLAG_WRITE, nullptr, &options);
    av_dict_free(&options);
    if (err < 0)
        return fail(err);
    // Fragmented: a fragment of about a second goes to disk as it is cut,
    // so a crash or a failed trailer loses at most that second. delay_moov
    // writes the header with the first fragment, which lets it carry the
    // edit list that hides the encoder's priming.
    AVDictionary *muxOptions = nullptr;
    err = av_dict_set(&muxOptions, "movflags", "empty_moov+default_base_moof+delay_moov", 0);
    if (err >= 0)
        err = av_dict_set_int(&muxOptions, "frag_duration", fragmentMicroseconds, 0);
    if (err >= 0)
        err = avformat_write_header(fmt, &muxOptions);
    av_dict_free(&muxOptions);
    if (err < 0)
        return fail(err);
    if ((err = w->flushed()) < 0)
        return fail(err);

    w->m_frame.reset(av_frame_alloc());
    w->m_packet.reset(av_packet_alloc());
    const int frameSize = c->frame_size > 0 ? c->frame_size : 1024;
    w->m_fifo.reset(av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, 1, frameSize * 8));
    if (!w->m_frame || !w->m_packet || !w->m_fifo)
        return fail(AVERROR(ENOMEM));
    w->m_open = true;
    return w;
}

bool FfmpegEncoder::write(const float *samples, std::size_t count)
{
    // After a failed write nothing reaches the file any more.
    if (m_finished || !m_open || m_error)
        return false;
    if (count == 0)
        return true;
    void *planes[] = {const_cast<float *>(samples)};
    const int wrote = av_audio_fifo_write(m_fifo.get(), planes, int(count));
    if (wrote < int(count)) {
        qCWarning(lcCapture) << "chunk fifo write failed:" << avErrorText(wrote < 0 ? wrote : AVERROR(ENOMEM));
        return false;
    }
    m_written += std::int64_t(count);
    const int frameSize = m_codec->frame_size;
    bool ok = true;
    while (av_audio_fifo_size(m_fifo.get()) >= frameSize)
        ok = encodeFrame(frameSize) && ok;
    return ok;
}

bool FfmpegEncoder::encodeFrame(int frames)
{
    AVFrame *f = m_frame.get();
    av_frame_unref(f);
    f->nb_samples = frames;
    f->format = m_codec->sample_fmt;
    f->sample_rate = m_codec->sample_rate;
    int err = av_channel_layout_copy(&f->ch_layout, &m_codec->ch_layout);
    if (err >= 0)
        err = av_frame_get_buffer(f, 0);
    if (err >= 0)
        err = av_audio_fifo_read(m_fifo.get(), reinterpret_cast<void **>(f->data), frames) == frames ? 0 : AVERROR(EIO);
    if (err < 0) {
        qCWarning(lcCapture) << "chunk frame failed:" << avErrorText(err);
        return false;
    }
    f->pts = m_pts;
    m_pts += frames;
    return sendAndWrite(f);
}

bool FfmpegEncoder::sendAndWrite(AVFrame *frame)
{
    int err = avcodec_send_frame(m_codec.get(), frame);
    if (err < 0) {
        qCWarning(lcCapture) << "encoder refused a frame:" << avErrorText(err);
        return false;
    }
    bool ok = true;
    AVPacket *pkt = m_packet.get();
    while ((err = avcodec_receive_packet(m_codec.get(), pkt)) >= 0) {
        av_packet_rescale_ts(pkt, m_codec->time_base, m_stream->time_base);
        pkt->stream_index = m_stream->index;
        const int wrote = av_interleaved_write_frame(m_format.get(), pkt); // takes the packet's reference
        if (wrote < 0 && !m_error) {
            qCWarning(lcCapture) << "chunk write failed:" << avErrorText(wrote);
            ok = false;
        }
    }
    if (err != AVERROR(EAGAIN) && err != AVERROR_EOF) {
        qCWarning(lcCapture) << "encoder failed:" << avErrorText(err);
        ok = false;
    }
    return flushed() >= 0 && ok;
}

int FfmpegEncoder::flushed()
{
    AVIOContext *pb = m_format->pb;
    if (!pb)
        return m_error ? m_error : AVERROR(EIO);
    // A finished fragment waits in the I/O buffer until flushed; a kill
    // would lose it there.
    avio_flush(pb);
    if (pb->error < 0 && !m_error) {
        m_error = pb->error;
        qCWarning(lcCapture) << "chunk file write failed:" << avErrorText(m_error);
    }
    return m_error;
}

bool FfmpegEncoder::finish()
{
    if (m_finished)
        return m_finishedOk;
    m_finished = true;
    if (!m_open)
        return false;
    // The encoder takes a short last frame, so no sample is lost at the end.
    if (const int rest = av_audio_fifo_size(m_fifo.get()); rest > 0)
        encodeFrame(rest);
    sendAndWrite(nullptr);
    int err = av_write_trailer(m_format.get());
    if (err < 0)
        qCWarning(lcCapture) << "chunk trailer failed:" << avErrorText(err);
    if (err >= 0 && m_format->pb && m_format->pb->error < 0)
        err = m_format->pb->error;
    const int closed = avio_closep(&m_format->pb);
    if (closed < 0) {
        qCWarning(lcCapture) << "chunk close failed:" << avErrorText(closed);
        err = closed;
    }
    if (err < 0 && !m_error)
        m_error = err;
    // A file whose writes failed earlier is not whole even if its trailer went.
    m_finishedOk = err >= 0 && m_error == 0;
    return m_finishedOk;
}

ChunkEncoder *createEncoder(const QString &path, int rate, QString *error, int *errnum)
{
    return FfmpegEncoder::create(path, rate, error, errnum).release();
}

} // namespace quillory::audio
