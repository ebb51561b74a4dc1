/*
 * Builds the recording screen's address and the argument maps the session page and the recording
 * screen pass when one opens the other; the map keys name the receiving page's properties.
 */
#include "session_pages.h"

namespace quillory::app {

QUrl recordingScreenUrl()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Quillory/screens/recording/RecordingScreen.qml"));
}

QVariantMap sessionPageArgs(const QString &id, const QString &title)
{
    return {{QStringLiteral("sessionId"), id}, {QStringLiteral("title"), title}};
}

QVariantMap recordingScreenArgs(const QVariantMap &session, int startIdx, double startSec)
{
    return {{QStringLiteral("session"), session}, {QStringLiteral("startIdx"), startIdx},
        {QStringLiteral("startSec"), startSec}};
}

} // namespace quillory::app
