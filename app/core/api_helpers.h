#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QTimeZone>
#include <QUrl>

#include <optional>

namespace quillory::app {

// Whole seconds of a time text such as "1:02:03" or "[05:07]"; 0 when
// unreadable or too large for 64 bits.
qint64 parseTs(const QString &text);
// "mm:ss" under an hour, else "h:mm:ss"; NaN and negatives give "00:00".
QString fmtTs(double seconds);
// Media type of a file name by its extension; "application/octet-stream"
// when unknown.
QString mimeOf(const QString &fileName);

// An identifier as one percent-encoded path segment ("a/b?c" -> "a%2Fb%3Fc";
// letters, digits, "-", "_", ".", "~" unchanged). Throws
// std::invalid_argument for "", "." and "..", which no encoding keeps out of
// another path.
QString pathSegment(const QString &id);
// A query value with everything but the unreserved characters
// percent-encoded ("+" and "&" too).
QString queryValue(const QString &value);
// "k1=v1&k2=v2" with every key and value encoded as by queryValue.
QString queryString(const QList<std::pair<QString, QString>> &params);

// Strict UTF-8, then any JSON value; undefined when either step fails.
QJsonValue decodeJson(const QByteArray &body);

// The service origin from a text: https, or http on a loopback host; no
// path, query or fragment. nullopt when not acceptable.
std::optional<QUrl> checkOrigin(const QString &text);
// The origin from the environment variable QUILLORY_ORIGIN when set and
// acceptable, else the build setting.
QUrl configuredOrigin();

// The IANA name of `zone` (the clock's, i.e. the device's), or nullopt when
// the system has none configured (Qt then reports UTC without saying so).
std::optional<QString> deviceTimeZone(const QTimeZone &zone);
// The zone X-Timezone carries when the device's cannot be read.
QString defaultTimeZone();

// Members of a reply, cast to the type the caller needs; throw ApiReplyError
// when missing or of another type.
QJsonObject objectMember(const QJsonValue &reply, const QString &key);
QJsonArray arrayMember(const QJsonValue &reply, const QString &key);
QString stringMember(const QJsonValue &reply, const QString &key);
qint64 intMember(const QJsonValue &reply, const QString &key);
// A JSON number that is a whole number within 64 bits.
std::optional<qint64> wholeNumber(const QJsonValue &value);

// A bearer token as RFC 6750 allows it (letters, digits, "-._~+/", then
// trailing "="), non-empty: nothing else may reach the Authorization header.
bool isBearerToken(const QString &token);

} // namespace quillory::app
