#include "service_address.h"

namespace quillory::app {
namespace {
bool hasScheme(const QString &text)
{
    // RFC 3986: ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":"
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u':')
            return i > 0;
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        if (!letter && (i == 0 || !((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.')))
            return false;
    }
    return false;
}
} // namespace

QString serviceAddress(const QUrl &origin, const QString &address)
{
    if (address.isEmpty() || !origin.isValid() || origin.host().isEmpty())
        return {};
    if (hasScheme(address)) {
        const QUrl url(address, QUrl::TolerantMode);
        const QString scheme = url.scheme().toLower();
        if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
            return {};
        return url.toString(QUrl::FullyEncoded);
    }
    // A reference naming an authority would leave the origin. Browsers read
    // a backslash as a slash, so "\\host" counts too.
    const auto slash
        = [&address](qsizetype i) { return address.size() > i && (address.at(i) == u'/' || address.at(i) == u'\\'); };
    if (slash(0) && slash(1))
        return {};
    // The address goes behind the origin after a "/" of its own, so that no
    // text ("@host", ":port") can become part of the authority.
    QString base = origin.toString(QUrl::FullyEncoded);
    while (base.endsWith(u'/'))
        base.chop(1);
    const QUrl url(base + (address.startsWith(u'/') ? QString() : QStringLiteral("/")) + address, QUrl::TolerantMode);
    if (!url.isValid() || url.scheme() != origin.scheme() || url.host() != origin.host() || url.port() != origin.port()
        || !url.userInfo().isEmpty())
        return {};
    return url.toString(QUrl::FullyEncoded);
}

} // namespace quillory::app
