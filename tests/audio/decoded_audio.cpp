/*
 * Reads audio files back through libavformat and libavcodec, inspects MP4 layout, and measures
 * sample vectors for checks. decodeFile fills a DecodedAudio step by step: opened once stream info
 * has been read, then the stream facts, then channel-0 float samples after the edit list's
 * priming, and ok only after the decoder is drained. Because each failure returns early, fields
 * set before the failure keep their values. remuxUnfragmented chains its steps through one error
 * code, and topLevelBoxes walks 32-bit box sizes. The numeric helpers clamp their window to the
 * vector and return 0 on an empty window.
 */
#include "decoded_audio.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <numbers>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
}

namespace {
// av_strerror writes a NUL-terminated message, and the zeroed buffer still yields a string if it
// writes nothing.
QString errorText(int err)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(err, text, sizeof text);
    return QString::fromUtf8(text);
}
} // namespace

DecodedAudio decodeFile(const QString &path)
{
    DecodedAudio out;
    AVFormatContext *fmt = nullptr;
    // The "file:" prefix makes libavformat use the file protocol, so a path containing ':' is not
    // taken for another protocol.
    const QByteArray url = "file:" + QFile::encodeName(path);
    int err = avformat_open_input(&fmt, url.constData(), nullptr, nullptr);
    if (err < 0) {
        out.error = errorText(err);
        return out;
    }
    AVCodecContext *dec = nullptr;
    AVPacket *pkt = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    // Used on every exit after the input has opened. On the early exits dec is still null.
    auto cleanup = [&] {
        av_frame_free(&frame);
        av_packet_free(&pkt);
        avcodec_free_context(&dec);
        avformat_close_input(&fmt);
    };
    if ((err = avformat_find_stream_info(fmt, nullptr)) < 0) {
        out.error = errorText(err);
        cleanup();
        return out;
    }
    // Set only after stream info has been read. A file that opens but has unreadable stream info
    // reports opened false.
    out.opened = true;
    const int index = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (index < 0) {
        out.error = QStringLiteral("no audio stream");
        cleanup();
        return out;
    }
    AVStream *st = fmt->streams[index];
    out.format = QString::fromUtf8(fmt->iformat->name);
    out.codec = QString::fromUtf8(avcodec_get_name(st->codecpar->codec_id));
    out.rate = st->codecpar->sample_rate;
    out.channels = st->codecpar->ch_layout.nb_channels;
    // AV_TIME_BASE units are microseconds, so 2500000 becomes 2.5 seconds. A start_time of -21333
    // then trims this to about 2.478667 seconds.
    out.duration = fmt->duration == AV_NOPTS_VALUE ? 0 : double(fmt->duration) / AV_TIME_BASE;
    // A fragmented file's edit list shows as a negative start: the encoder's
    // priming, which is not presented.
    if (fmt->start_time != AV_NOPTS_VALUE && fmt->start_time < 0)
        out.duration = std::max(0.0, out.duration + double(fmt->start_time) / AV_TIME_BASE);

    // The decoder is chosen by the stream's codec id, and the stream's parameters are copied in
    // before opening it.
    const AVCodec *codec = avcodec_find_decoder(st->codecpar->codec_id);
    dec = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(dec, st->codecpar);
    if ((err = avcodec_open2(dec, codec, nullptr)) < 0) {
        out.error = errorText(err);
        cleanup();
        return out;
    }
    // Pulls every frame the decoder has ready. Only float formats add samples, so other sample
    // formats leave samples empty while ok still ends up true.
    auto drain = [&] {
        while (avcodec_receive_frame(dec, frame) >= 0) {
            // Plane 0 holds channel 0 for planar float. For interleaved float, the single buffer
            // is read with a stride of the channel count.
            const float *ch0 = reinterpret_cast<const float *>(frame->extended_data[0]);
            // Samples before time 0 are the priming an edit list hides.
            int skip = 0;
            // For example, a pts of -1024 in a 1/48000 time base at a 48000 Hz rate skips 1024
            // samples. The skip is capped at nb_samples, so a frame that lies wholly before 0 adds
            // nothing.
            if (frame->pts != AV_NOPTS_VALUE && frame->pts < 0)
                skip = int(std::min<int64_t>(
                    frame->nb_samples, av_rescale_q(-frame->pts, st->time_base, AVRational{1, dec->sample_rate})));
            if (dec->sample_fmt == AV_SAMPLE_FMT_FLTP || dec->sample_fmt == AV_SAMPLE_FMT_FLT) {
                const int step = dec->sample_fmt == AV_SAMPLE_FMT_FLT ? frame->ch_layout.nb_channels : 1;
                for (int i = skip; i < frame->nb_samples; ++i)
                    out.samples.push_back(ch0[i * step]);
            }
            av_frame_unref(frame);
        }
    };
    // Packets of other streams are dropped. Draining after each packet empties the decoder's
    // output so it keeps accepting input.
    while (av_read_frame(fmt, pkt) >= 0) {
        if (pkt->stream_index == index)
            avcodec_send_packet(dec, pkt);
        av_packet_unref(pkt);
        drain();
    }
    // A null packet puts the decoder into draining mode, so the last buffered frames come out.
    avcodec_send_packet(dec, nullptr);
    drain();
    // Errors from avcodec_send_packet are not checked, so ok means that the read loop and the
    // drain finished.
    out.ok = true;
    cleanup();
    return out;
}

// Each step runs only while err is not negative, so the first failure skips the rest and its code
// becomes the message. Only input stream 0 is copied.
bool remuxUnfragmented(const QString &from, const QString &to, QString *error)
{
    AVFormatContext *in = nullptr;
    AVFormatContext *out = nullptr;
    AVPacket *pkt = av_packet_alloc();
    int err = avformat_open_input(&in, ("file:" + QFile::encodeName(from)).constData(), nullptr, nullptr);
    if (err >= 0)
        err = avformat_find_stream_info(in, nullptr);
    if (err >= 0)
        err = avformat_alloc_output_context2(&out, nullptr, "mp4", nullptr);
    AVStream *st = nullptr;
    if (err >= 0 && !(st = avformat_new_stream(out, nullptr)))
        err = AVERROR(ENOMEM);
    if (err >= 0)
        err = avcodec_parameters_copy(st->codecpar, in->streams[0]->codecpar);
    if (err >= 0) {
        // Clearing the tag lets the mp4 muxer choose its own tag for the codec instead of keeping
        // the source container's tag.
        st->codecpar->codec_tag = 0;
        st->time_base = in->streams[0]->time_base;
        err = avio_open(&out->pb, ("file:" + QFile::encodeName(to)).constData(), AVIO_FLAG_WRITE);
    }
    if (err >= 0)
        err = avformat_write_header(out, nullptr);
    // A failed read, including end of file, ends the loop without setting err. Only a write
    // failure becomes an error here.
    while (err >= 0 && av_read_frame(in, pkt) >= 0) {
        pkt->stream_index = 0;
        // The muxer can change st->time_base when it writes the header, so timestamps are
        // converted from the input's time base to the stream's final one.
        av_packet_rescale_ts(pkt, in->streams[0]->time_base, st->time_base);
        err = av_interleaved_write_frame(out, pkt);
    }
    if (err >= 0)
        err = av_write_trailer(out);
    if (err < 0 && error)
        *error = errorText(err);
    av_packet_free(&pkt);
    // pb exists only if avio_open succeeded, so it is closed only then.
    if (out && out->pb)
        avio_closep(&out->pb);
    avformat_free_context(out);
    avformat_close_input(&in);
    return err >= 0;
}

// Each box starts with a 32-bit big-endian size followed by a 4-character type. For example, the
// bytes 00 00 00 18 then "ftyp" make a 24-byte ftyp box. Sizes below 8, which includes the 0 and 1
// forms, give an empty list.
QStringList topLevelBoxes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray d = f.readAll();
    QStringList out;
    qint64 at = 0;
    while (at + 8 <= d.size()) {
        const auto *p = reinterpret_cast<const unsigned char *>(d.constData() + at);
        const qint64 size = (qint64(p[0]) << 24) | (qint64(p[1]) << 16) | (qint64(p[2]) << 8) | qint64(p[3]);
        if (size < 8 || at + size > d.size())
            return {};
        out.append(QString::fromLatin1(d.constData() + at + 4, 4));
        at += size;
    }
    // Leftover bytes fewer than a box header make the result empty.
    return at == d.size() ? out : QStringList();
}

double toneAmplitude(const std::vector<float> &samples, double freq, int rate, std::size_t from, std::size_t count)
{
    if (from >= samples.size())
        return 0;
    count = std::min(count, samples.size() - from);
    if (count == 0)
        return 0;
    // w is the tone's phase step per sample. For example, 1000 Hz at 48000 Hz gives about 0.1309
    // radians.
    const double w = 2 * std::numbers::pi * freq / rate;
    const double coeff = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double s0 = samples[from + i] + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    // power is the squared magnitude at freq. Scaling by 2 / count turns it into the sine's peak
    // amplitude when the window holds whole cycles. The clamp guards against small negative
    // rounding.
    return 2 * std::sqrt(std::max(power, 0.0)) / double(count);
}

double meanSquare(const std::vector<float> &samples, std::size_t from, std::size_t count)
{
    if (from >= samples.size())
        return 0;
    count = std::min(count, samples.size() - from);
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum += double(samples[from + i]) * samples[from + i];
    // A window of zero length yields 0 rather than dividing by zero.
    return count ? sum / double(count) : 0;
}

// phase shifts the sample index, so a second call with phase equal to the count already made
// continues the same wave without a jump.
std::vector<float> sine(double freq, double amplitude, std::size_t count, int rate, std::size_t phase)
{
    std::vector<float> out(count);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = float(amplitude * std::sin(2 * std::numbers::pi * freq * double(i + phase) / rate));
    return out;
}
