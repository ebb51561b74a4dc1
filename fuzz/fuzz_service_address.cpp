// Addresses handed out by the service, resolved against the origin: the
// result is nothing, the origin, or an http(s) address the input named as
// itself.
#include "fuzz_support.h"
#include "service_address.h"

#include <QUrl>

using namespace quillory;
using namespace quillory::app;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QUrl origin(QStringLiteral("http://127.0.0.1:31801"));
    const QString address = fuzz::textOf(data, size);
    const QString resolved = serviceAddress(origin, address);
    if (resolved.isEmpty())
        return 0;
    const QUrl url(resolved, QUrl::StrictMode);
    fuzz::require(url.isValid(), "a resolved address parses");
    const QString scheme = url.scheme();
    fuzz::require(scheme == QLatin1String("http") || scheme == QLatin1String("https"), "only http(s) is fetched");
    const bool onOrigin = scheme == origin.scheme() && url.host() == origin.host() && url.port() == origin.port();
    if (!onOrigin) {
        // Another host only when the input itself was an absolute address
        // naming that host.
        const QUrl given(address, QUrl::TolerantMode);
        fuzz::require(!given.scheme().isEmpty() && given.host() == url.host(), "no path leaves the origin");
    }
    return 0;
}
