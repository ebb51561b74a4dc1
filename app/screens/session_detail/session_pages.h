#pragma once

#include "open_notification_target.h"

#include <QUrl>
#include <QVariantMap>

namespace quillory::app {

// The recording screen (the session page's address: sessionPageUrl()); the
// two open each other.
QUrl recordingScreenUrl();
QVariantMap sessionPageArgs(const QString &id, const QString &title);
QVariantMap recordingScreenArgs(const QVariantMap &session, int startIdx, double startSec);

} // namespace quillory::app
