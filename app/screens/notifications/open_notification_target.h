#pragma once

#include "notif_rules.h"

#include <QString>
#include <QUrl>
#include <QVariantMap>

namespace quillory::app {

class FilesIntent;
class Navigator;

// The notification page and the pages a notification can lead to.
QUrl notificationsScreenUrl();
QUrl eventPageUrl();
QUrl sessionPageUrl();

// Opens what a notification of `type` with the details `data` points to:
// the event or session page pushed on `nav` (not awaited), or the files
// request set on `intent` and every page above the main shell closed.
// Tapped push messages go through the same routine.
void openNotificationTarget(Navigator &nav, FilesIntent &intent, const QString &type, const QVariantMap &data);
// The same on the process-wide navigator and files request.
void openNotificationTarget(const QString &type, const QVariantMap &data);

} // namespace quillory::app
