/*
 * Shared helpers for the client. They turn timestamps into text and back, pick a MIME type from a
 * file name, and encode path segments and query strings. They also decode reply bodies into one
 * JSON value, check and choose the service origin and time zone, and read typed members out of
 * replies. The member readers throw ApiReplyError instead of returning defaults, so a call fails
 * rather than acting on half a reply.
 */
#include "api_helpers.h"

#include "api_error.h"
#include "service_text.h"

#include <QFileInfo>
#include <QHash>
#include <QHostAddress>
#include <QJsonDocument>
#include <QStringDecoder>
#include <QStringList>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#ifndef QUILLORY_ORIGIN
// Used only when the build defines no origin of its own; it still has to pass checkOrigin.
#define QUILLORY_ORIGIN "https://app.quillory.example"
#endif
#ifndef QUILLORY_DEFAULT_TZ
#define QUILLORY_DEFAULT_TZ "Asia/Bangkok"
#endif

namespace quillory::app {

qint64 parseTs(const QString &text)
{
    // Every character other than a digit or colon is dropped, so "1h:02m:03s" reads as 1:02:03.
    QString kept;
    for (QChar c : text) {
        if ((c >= u'0' && c <= u'9') || c == u':')
            kept.append(c);
    }
    const QStringList parts = kept.split(u':', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return 0;
    qint64 result = 0;
    // Each part multiplies the total by 60 before adding: "1:02:03" gives (1*60+2)*60+3 = 3723;
    // empty or overflowing input gives 0.
    for (const QString &part : parts) {
        bool ok = false;
        const qint64 n = part.toLongLong(&ok);
        if (!ok)
            return 0;
        if (__builtin_mul_overflow(result, qint64(60), &result) || __builtin_add_overflow(result, n, &result))
            return 0;
    }
    return result;
}

QString fmtTs(double seconds)
{
    if (std::isnan(seconds))
        seconds = 0;
    // NaN and negatives become 0, and the value is rounded and capped, so the cast below cannot
    // overflow.
    const double clamped = std::clamp(std::round(seconds), 0.0, 2147483648.0);
    const qint64 s = qint64(clamped);
    const qint64 h = s / 3600, m = (s / 60) % 60, x = s % 60;
    const auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    // Hours show only when nonzero: 75 gives "01:15" and 3723 gives "1:02:03".
    if (h == 0)
        return two(m) + u':' + two(x);
    return QString::number(h) + u':' + two(m) + u':' + two(x);
}

QString mimeOf(const QString &fileName)
{
    static const QHash<QString, QString> types = {
        {QStringLiteral("pdf"), QStringLiteral("application/pdf")},
        {QStringLiteral("jpg"), QStringLiteral("image/jpeg")},
        {QStringLiteral("jpeg"), QStringLiteral("image/jpeg")},
        {QStringLiteral("png"), QStringLiteral("image/png")},
        {QStringLiteral("heic"), QStringLiteral("image/heic")},
        {QStringLiteral("webp"), QStringLiteral("image/webp")},
        {QStringLiteral("doc"), QStringLiteral("application/msword")},
        {QStringLiteral("docx"),
            QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document")},
        {QStringLiteral("xls"), QStringLiteral("application/vnd.ms-excel")},
        {QStringLiteral("xlsx"), QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet")},
        {QStringLiteral("ppt"), QStringLiteral("application/vnd.ms-powerpoint")},
        {QStringLiteral("pptx"),
            QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.presentation")},
        {QStringLiteral("txt"), QStringLiteral("text/plain")},
        {QStringLiteral("csv"), QStringLiteral("text/csv")},
        {QStringLiteral("mp4"), QStringLiteral("video/mp4")},
        {QStringLiteral("mov"), QStringLiteral("video/quicktime")},
        {QStringLiteral("mp3"), QStringLiteral("audio/mpeg")},
        {QStringLiteral("m4a"), QStringLiteral("audio/mp4")},
    };
    // The extension after the last dot, lower-cased, picks the type: "Scan.PDF" gives
    // application/pdf, while "notes" and unknown extensions give application/octet-stream.
    const QString lower = fileName.toLower();
    const qsizetype dot = lower.lastIndexOf(u'.');
    if (dot < 0)
        return QStringLiteral("application/octet-stream");
    return types.value(lower.mid(dot + 1), QStringLiteral("application/octet-stream"));
}

QString pathSegment(const QString &id)
{
    // These three would empty or climb the path; percent-encoding also turns "/" into %2F, so an
    // id can never add segments.
    if (id.isEmpty() || id == u"." || id == u"..")
        throw std::invalid_argument("identifier cannot be a path segment");
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

QString queryValue(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString queryString(const QList<std::pair<QString, QString>> &params)
{
    QStringList parts;
    // Keys and values are both encoded: {q: "a b"} gives q=a%20b.
    for (const auto &[key, value] : params)
        parts << queryValue(key) + u'=' + queryValue(value);
    return parts.join(u'&');
}

QJsonValue decodeJson(const QByteArray &body)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(body);
    // Invalid UTF-8 and a blank body both give Undefined, which stands for an absent reply.
    if (utf8.hasError() || text.trimmed().isEmpty())
        return QJsonValue(QJsonValue::Undefined);
    // QJsonDocument takes only objects and arrays: wrap the body so that a
    // bare null, number or text parses too; "1,2" gives two elements and is
    // rejected.
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson("[" + text.toUtf8() + "]", &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        return QJsonValue(QJsonValue::Undefined);
    // Bidi controls in the service's texts would reorder what the screens
    // show around them; they are dropped once, here. The walk runs only for
    // a body that can hold one, written or escaped.
    const bool mayHoldControls = hasBidiControl(text) || text.contains(QLatin1String("\\u202"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("\\u206"), Qt::CaseInsensitive);
    return mayHoldControls ? withoutBidiControls(doc.array().at(0)) : doc.array().at(0);
}

namespace {
bool isLoopback(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}
} // namespace

std::optional<QUrl> checkOrigin(const QString &text)
{
    QString trimmed = text.trimmed();
    while (trimmed.endsWith(u'/'))
        trimmed.chop(1);
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || !url.path().isEmpty() || url.hasQuery()
        || url.hasFragment())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    // Plain http is accepted only for loopback hosts such as localhost or 127.0.0.1.
    if (scheme == u"https" || (scheme == u"http" && isLoopback(url.host())))
        return url;
    return std::nullopt;
}

QUrl configuredOrigin()
{
    // The environment wins when it holds a valid origin; an invalid one is reported and the
    // built-in origin is used instead.
    const QString fromEnv = qEnvironmentVariable("QUILLORY_ORIGIN");
    if (!fromEnv.isEmpty()) {
        if (auto url = checkOrigin(fromEnv))
            return *url;
        qWarning("quillory.api: QUILLORY_ORIGIN is not an https or loopback http origin; using the built-in one");
    }
    if (auto url = checkOrigin(QStringLiteral(QUILLORY_ORIGIN)))
        return *url;
    // Every request then fails as "network" instead of going out in the clear.
    qCritical("quillory.api: the built-in service origin is not an https origin");
    return {};
}

std::optional<QString> deviceTimeZone(const QTimeZone &zone)
{
    // Qt falls back to UTC silently; only trust it when something names a zone.
    const bool configured = !qEnvironmentVariableIsEmpty("TZ") || QFileInfo::exists(QStringLiteral("/etc/localtime"))
        || QFileInfo::exists(QStringLiteral("/etc/timezone"));
    const QByteArray id = zone.id();
    if (!configured || id.isEmpty())
        return std::nullopt;
    return QString::fromUtf8(id);
}

QString defaultTimeZone()
{
    return QStringLiteral(QUILLORY_DEFAULT_TZ);
}

namespace {
[[noreturn]] void badMember(const QString &key, const char *type)
{
    // The message names the key and the expected kind, e.g. reply member "items" is missing or not
    // a list.
    throw ApiReplyError(
        QStringLiteral("reply member \"%1\" is missing or not %2").arg(key, QLatin1String(type)).toStdString());
}
} // namespace

QJsonObject objectMember(const QJsonValue &reply, const QString &key)
{
    // A non-object reply or a missing key reads as undefined and fails the check.
    const QJsonValue v = reply.toObject().value(key);
    if (!v.isObject())
        badMember(key, "an object");
    return v.toObject();
}

QJsonArray arrayMember(const QJsonValue &reply, const QString &key)
{
    const QJsonValue v = reply.toObject().value(key);
    if (!v.isArray())
        badMember(key, "a list");
    return v.toArray();
}

QString stringMember(const QJsonValue &reply, const QString &key)
{
    const QJsonValue v = reply.toObject().value(key);
    if (!v.isString())
        badMember(key, "a text");
    return v.toString();
}

qint64 intMember(const QJsonValue &reply, const QString &key)
{
    const auto n = wholeNumber(reply.toObject().value(key));
    if (!n)
        badMember(key, "a whole number");
    return *n;
}

bool isBearerToken(const QString &token)
{
    qsizetype end = token.size();
    // Trailing '=' padding is ignored, but an empty token or one made only of '=' characters is
    // rejected.
    while (end > 0 && token.at(end - 1) == u'=')
        --end;
    if (end == 0)
        return false;
    for (qsizetype i = 0; i < end; ++i) {
        const char16_t c = token.at(i).unicode();
        // Every other character must be an ASCII letter, a digit or one of - . _ ~ + /; an '='
        // before the padding fails.
        const bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-'
            || c == u'.' || c == u'_' || c == u'~' || c == u'+' || c == u'/';
        if (!ok)
            return false;
    }
    return true;
}

} // namespace quillory::app
