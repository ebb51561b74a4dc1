// Renders the component gallery into PNG files (run under Xvfb: Material
// draws correctly there, not offscreen).
//   gallery_shot --lang th --only light|dark|"" --open confirm|sheet --out file.png
#include "app_main.h"
#include "app_services.h"
#include "i18n.h"
#include "theme.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTimer>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    // Set before any QML loads, since Qt Quick fixes the style when the first control is created.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QCommandLineParser cli;
    // --width has no default, so the width below can depend on --only.
    cli.addOptions({{QStringLiteral("lang"), QStringLiteral("language"), QStringLiteral("code"), QStringLiteral("th")},
        {QStringLiteral("only"), QStringLiteral("light or dark"), QStringLiteral("mode"), QString()},
        {QStringLiteral("open"), QStringLiteral("overlay to open"), QStringLiteral("name"), QString()},
        {QStringLiteral("width"), QStringLiteral("width"), QStringLiteral("px"), QString()},
        {QStringLiteral("height"), QStringLiteral("height"), QStringLiteral("px"), QStringLiteral("1560")},
        {QStringLiteral("out"), QStringLiteral("PNG file"), QStringLiteral("path"), QStringLiteral("gallery.png")}});
    cli.process(app);

    quillory::app::services().i18n().load(cli.value(QStringLiteral("lang")));
    QQuickView view;
    quillory::app::initAppLibrary(view.engine());
    const QString only = cli.value(QStringLiteral("only"));
    // An empty --only leaves the theme mode as it is. The value still goes to the gallery as
    // `only`.
    if (!only.isEmpty())
        quillory::app::services().theme().setMode(only);
    view.setInitialProperties(
        {{QStringLiteral("only"), only}, {QStringLiteral("open"), cli.value(QStringLiteral("open"))}});
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setSource(QUrl(QStringLiteral("qrc:/gallery/Gallery.qml")));
    // Exits with 1 when the gallery fails to load or is not ready once setSource returns.
    if (view.status() != QQuickView::Ready)
        return 1;
    // Without --width, the page is 960 px with no --only value and 480 px with one, e.g. "--only
    // dark".
    const int width = cli.value(QStringLiteral("width")).isEmpty() ? (only.isEmpty() ? 960 : 480)
                                                                   : cli.value(QStringLiteral("width")).toInt();
    // A non-numeric --height gives toInt() 0.
    view.resize(width, cli.value(QStringLiteral("height")).toInt());
    view.show();
    // Waits 1.5 s so the gallery is drawn, then grabs the window. Exits with 2 if the PNG cannot
    // be saved.
    QTimer::singleShot(1500, &app, [&] {
        const bool ok = view.grabWindow().save(cli.value(QStringLiteral("out")));
        app.exit(ok ? 0 : 2);
    });
    return app.exec();
}
