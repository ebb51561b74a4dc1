/*
 * Chooses the portal platform theme only when every check in desktopDialogTheme passes.
 * preferDesktopDialogs passes in this process's environment and sets the variable before Qt reads
 * it.
 */
#include "desktop_dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>

namespace quillory::app {

QString desktopDialogTheme(const QProcessEnvironment &env, const QStringList &dataDirs, const QString &pluginDir)
{
    // A theme the user has set always wins.
    if (!env.value(QStringLiteral("QT_QPA_PLATFORMTHEME")).isEmpty())
        return {};
    if (env.value(QStringLiteral("XDG_CURRENT_DESKTOP")).isEmpty())
        return {};
    const QString plugin = QDir(pluginDir).filePath(QStringLiteral("platformthemes/libqxdgdesktopportal.so"));
    if (!QFileInfo(plugin).isFile())
        return {};
    // The first data folder that holds the portal's service file is enough.
    for (const QString &dir : dataDirs) {
        if (QFileInfo(QDir(dir).filePath(QStringLiteral("dbus-1/services/org.freedesktop.portal.Desktop.service")))
                .isFile())
            return QStringLiteral("xdgdesktopportal");
    }
    return {};
}

void preferDesktopDialogs()
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QStringList dataDirs = env.value(QStringLiteral("XDG_DATA_DIRS")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // An empty or unset XDG_DATA_DIRS falls back to the usual default folders.
    if (dataDirs.isEmpty())
        dataDirs = {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    const QString theme = desktopDialogTheme(env, dataDirs, QLibraryInfo::path(QLibraryInfo::PluginsPath));
    if (!theme.isEmpty())
        qputenv("QT_QPA_PLATFORMTHEME", theme.toUtf8());
}

} // namespace quillory::app
