#include "app_main.h"
#include "main_window.h"

#include <QGuiApplication>

int main(int argc, char *argv[])
{
    // A "lumevro:" launch from the browser goes to the running instance.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (quillory::app::handOffToRunningInstance(args))
        return 0;

    // The office-document viewer's web engine (loaded only when such a
    // document is shown) needs shared GL contexts, set before the app exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The desktop's own file chooser where it offers one; set before the app exists.
    quillory::app::prepareDesktopDialogs();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Quillory"));
    QGuiApplication::setOrganizationName(QStringLiteral("Quillory"));
    QGuiApplication::setDesktopFileName(QStringLiteral("quillory"));
    QGuiApplication::setQuitOnLastWindowClosed(true);

    quillory::host::MainWindow window;
    window.show();
    window.runApp();
    return app.exec();
}
