/*
 * Opens http and https addresses through the opener kept in the app services, or the desktop
 * handler when none is set, and shows an error toast whenever nothing opened.
 */
#include "url_launcher.h"

#include "app_services.h"
#include "i18n.h"
#include "shorthands.h"
#include "toast_queue.h"

#include <QDesktopServices>

namespace quillory::app {

bool UrlLauncher::open(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    bool opened = false;
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))) {
        const Opener &opener = services().urlOpener();
        // An empty opener means no override is installed, so the system handler decides and its
        // result becomes the return value.
        opened = opener ? opener(url) : QDesktopServices::openUrl(url);
    }
    // Without a browser (or any handler) nothing else would show.
    if (!opened)
        toast(tr(QStringLiteral("err_open_outside")), true);
    return opened;
}

void UrlLauncher::setOpener(Opener fn)
{
    services().setUrlOpener(std::move(fn));
}

} // namespace quillory::app
