#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace quillory::app {

// The platform theme that gives the file dialogs the desktop's own chooser:
// "xdgdesktopportal" when a desktop session runs, the user chose no theme
// (QT_QPA_PLATFORMTHEME), the file-chooser portal can be started on the
// session bus (its service file under one of `dataDirs`) and Qt's portal
// theme is in `pluginDir`; else "" (Qt's choice stands: the GTK theme on
// GNOME-like desktops, else Qt Quick's own dialogs).
QString desktopDialogTheme(const QProcessEnvironment &env, const QStringList &dataDirs, const QString &pluginDir);

// Applies desktopDialogTheme() for this process; call before the
// QGuiApplication exists.
void preferDesktopDialogs();

} // namespace quillory::app
