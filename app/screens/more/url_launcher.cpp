#include "url_launcher.h"

#include "app_services.h"

#include <QDesktopServices>

namespace quillory::app {
namespace {
struct Seam {
    UrlLauncher::Opener opener;
};

UrlLauncher::Opener &opener()
{
    return services().facadeState<Seam>().opener;
}
} // namespace

bool UrlLauncher::open(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    if (opener())
        return opener()(url);
    return QDesktopServices::openUrl(url);
}

void UrlLauncher::setOpener(Opener fn)
{
    opener() = std::move(fn);
}

} // namespace quillory::app
