/*
 * Implements the files tab's two waits over the kit: a sheet picker shown over the context item's
 * window, and the add-files screen pushed on the navigator, completing when it closes.
 */
#include "files_dialogs.h"

#include "dialogs.h"
#include "navigation.h"

#include <QUrl>

namespace quillory::app {

QCoro::Task<std::optional<QVariant>> KitFilesDialogs::pick(QVariantList options, QString title, QVariant current)
{
    // The current value is always passed as a present optional, even when it is an empty string.
    const std::optional<QVariant> chosen = current;
    co_return co_await showSheetPicker(m_context.data(), options, title, chosen);
}

QCoro::Task<> KitFilesDialogs::addFiles(QString eventId, QString targetName)
{
    const QVariant page(QUrl(QStringLiteral("qrc:/qt/qml/Quillory/screens/files/AddFilesScreen.qml")));
    const QVariantMap props{{QStringLiteral("eventId"), eventId}, {QStringLiteral("targetName"), targetName}};
    co_await m_nav.push(page, props);
}

} // namespace quillory::app
