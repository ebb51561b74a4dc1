// Media that the service hands out by address (below the origin, outside /api):
// recordings, read-aloud audio, document files and their page images. These are
// fetched without service headers, so none of them checks a token.
#include "fake_impl.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace quillory::fake {

namespace {

constexpr int kToneRate = 8000;

QByteArray le32(quint32 v)
{
    QByteArray b(4, 0);
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray le16(quint16 v)
{
    QByteArray b(2, 0);
    qToLittleEndian(v, b.data());
    return b;
}

// The header of a tone of `samples` samples as 8 kHz, 8-bit mono WAV: small,
// and every player decodes it.
QByteArray toneHeader(qint64 samples)
{
    const auto n = quint32(samples);
    return "RIFF" + le32(36 + n) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(kToneRate) + le32(kToneRate)
        + le16(1) + le16(8) + "data" + le32(n);
}

// A 440 Hz tone of `seconds` (at least one), made a part at a time so that
// a recording of hours is never held whole.
Reply toneWav(qint64 seconds)
{
    const qint64 samples = std::clamp<qint64>(seconds, 1, 24 * 3600) * kToneRate;
    const QByteArray header = toneHeader(samples);
    Reply r(200, {}, "audio/wav");
    r.size = header.size() + samples;
    r.ranges = true;
    r.part = [header](qint64 offset, qint64 length) {
        QByteArray out(int(length), Qt::Uninitialized);
        for (qint64 k = 0; k < length; ++k) {
            const qint64 at = offset + k;
            if (at < header.size()) {
                out[int(k)] = header[int(at)];
                continue;
            }
            const qint64 i = at - header.size();
            out[int(k)] = char(128 + int(20 * std::sin(2 * M_PI * 440.0 * double(i % kToneRate) / kToneRate)));
        }
        return out;
    };
    return r;
}

quint32 crc32(const QByteArray &data)
{
    quint32 c = 0xFFFFFFFFu;
    for (char ch : data) {
        c ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

QByteArray pngChunk(const char *type, const QByteArray &data)
{
    QByteArray len(4, 0), crc(4, 0);
    qToBigEndian(quint32(data.size()), len.data());
    const QByteArray body = QByteArray(type) + data;
    qToBigEndian(crc32(body), crc.data());
    return len + body + crc;
}

// A grey page with dark bars where text lines would be (greyscale PNG).
QByteArray pagePng(int page)
{
    const int w = 600, h = 800;
    QByteArray raw;
    raw.reserve((w + 1) * h);
    for (int y = 0; y < h; ++y) {
        raw += char(0); // filter: none
        const bool line = y > 80 && y < h - 80 && (y / 14) % 2 == 0;
        const int lineEnd = w - 60 - ((y / 28 + page) % 4) * 60;
        for (int x = 0; x < w; ++x)
            raw += char(line && x > 60 && x < lineEnd ? 90 : (y < 60 && x < 40 * page ? 60 : 250));
    }
    QByteArray ihdr(13, 0);
    qToBigEndian(quint32(w), ihdr.data());
    qToBigEndian(quint32(h), ihdr.data() + 4);
    ihdr[8] = 8; // bit depth
    ihdr[9] = 0; // greyscale
    const QByteArray zlib = qCompress(raw).mid(4); // qCompress prefixes the length
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr) + pngChunk("IDAT", zlib) + pngChunk("IEND", {});
}

Reply media(const QByteArray &type, const QByteArray &body)
{
    Reply r(200, body, type);
    r.ranges = true;
    return r;
}

// Media is fetched like any web resource: the service's own headers must
// not come along (the token least of all).
bool carriesServiceHeaders(const Call &c)
{
    return c.req.hasHeader("Authorization") || c.req.hasHeader("X-Timezone") || c.req.hasHeader("X-Lang");
}

QString stem(const QString &file)
{
    return file.section(QLatin1Char('.'), 0, 0);
}

} // namespace

void addMediaRoutes(FakeService::Impl &d)
{
    d.route(
        "GET", "/media/audio/:file",
        [](FakeService::Impl &d, Call &c) {
            const QJsonObject *s = d.sessionById(stem(c.args[0]));
            if (!s)
                return notFound();
            return toneWav(s->value(QLatin1String("durationSec")).toInteger());
        },
        false);

    d.route(
        "GET", "/media/spoken.m4a",
        [](FakeService::Impl &, Call &) {
            if (spokenRecording().isEmpty())
                return notFound();
            return media("audio/mp4", spokenRecording());
        },
        false);

    d.route(
        "GET", "/media/tts/:file",
        [](FakeService::Impl &d, Call &c) {
            if (d.sessionData.value(stem(c.args[0])).ttsStatus != QLatin1String("ready"))
                return notFound();
            return toneWav(8);
        },
        false);

    d.route(
        "GET", "/media/docs/:id",
        [](FakeService::Impl &d, Call &c) {
            if (carriesServiceHeaders(c))
                return badRequest(QStringLiteral("service_headers"));
            const int i = d.indexOf(d.docs, c.args[0]);
            if (i < 0)
                return notFound();
            const QJsonObject &doc = d.docs[i];
            const QByteArray mime = doc.value(QLatin1String("mime")).toString().toUtf8();
            if (d.docBytes.contains(c.args[0]))
                return media(mime, d.docBytes.value(c.args[0]));
            if (mime == "application/pdf")
                return media(mime, simplePdf(doc.value(QLatin1String("name")).toString()));
            if (mime.startsWith("image/"))
                return media("image/png", pagePng(1));
            return media("text/plain; charset=utf-8", doc.value(QLatin1String("name")).toString().toUtf8());
        },
        false);

    d.route(
        "GET", "/media/docs/:id/info",
        [](FakeService::Impl &d, Call &c) {
            if (carriesServiceHeaders(c))
                return badRequest(QStringLiteral("service_headers"));
            const int i = d.indexOf(d.docs, c.args[0]);
            if (i < 0)
                return notFound();
            // A document may carry the information its test wants served.
            const QJsonValue info = d.docs[i].value(QLatin1String("viewInfo"));
            return ok(info.isObject() ? info.toObject() : QJsonObject{{"supported", true}, {"pages", 3}});
        },
        false);

    d.route(
        "GET", "/media/docs/:id/page/:n",
        [](FakeService::Impl &d, Call &c) {
            int n = 0;
            if (carriesServiceHeaders(c))
                return badRequest(QStringLiteral("service_headers"));
            if (d.indexOf(d.docs, c.args[0]) < 0 || !readInt(c.args[1], 1, &n) || n > 3)
                return notFound();
            return media("image/png", pagePng(n));
        },
        false);
}

} // namespace quillory::fake
