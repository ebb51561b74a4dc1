#include "main_window.h"

#include <QGuiApplication>

int main(int argc, char *argv[])
{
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
