/*
 * Replaces the normal start-up with the component gallery when the command line asks for it.
 */
#include "gallery.h"

#include "app_main.h"

#include <QQuickView>

namespace quillory::app {

bool openGalleryIfRequested(QQuickView *view, const QStringList &args)
{
    if (!view || !args.contains(QStringLiteral("--gallery")))
        return false;
    initAppLibrary(view->engine());
    QString only;
    for (const QString &arg : args) {
        // The last --gallery-only= wins, and its text after the first '=' is passed on:
        // "--gallery-only=dark" gives "dark", and without the option it stays empty.
        if (arg.startsWith(QStringLiteral("--gallery-only=")))
            only = arg.section(QLatin1Char('='), 1);
    }
    // Initial properties must be set before setSource, which creates the root object with them.
    view->setInitialProperties({{QStringLiteral("only"), only}});
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    view->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Quillory/ui/Gallery.qml")));
    return true;
}

} // namespace quillory::app
