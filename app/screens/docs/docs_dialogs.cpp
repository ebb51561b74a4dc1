/*
 * Implements DocsDialogs with the kit's popups and screens. Each popup is a QML file under the
 * docs folder, opened over the window of the context item and awaited until it emits closedWith;
 * the answer's type decides the result, so a popup closed without a typed answer counts as no or
 * none. Files come from the FilePicker and the QR scan runs as a pushed screen on the navigator.
 */
#include "docs_dialogs.h"

#include "dialogs.h"
#include "file_picker.h"
#include "i18n.h"
#include "navigation.h"

#include <QFileInfo>
#include <stdexcept>

namespace quillory::app {
namespace {
const QString kBase = QStringLiteral("qrc:/qt/qml/Quillory/screens/docs/");

QCoro::Task<QVariant> ask(QQuickItem *context, QString file, QVariantMap props)
{
    // Every popup used here must declare a closedWith(QVariant) signal, because runPopup waits on
    // that signature.
    const char *answerSignal = SIGNAL(closedWith(QVariant));
    const QUrl url(kBase + file);
    co_return co_await runPopup(context, url, props, answerSignal);
}
} // namespace

QCoro::Task<QList<PickedFile>> KitDocsDialogs::pickFiles()
{
    const FilePick pick = co_await m_picker.openFiles(m_context.data());
    // Only an outright failure throws; a cancelled pick falls through with whatever urls it holds.
    if (pick.outcome == FilePick::Outcome::Failed)
        throw std::runtime_error("the file dialog failed");
    QList<PickedFile> files;
    for (const QUrl &url : pick.urls) {
        // The dialog reports no size: the file's own, 0 when unknown.
        const QFileInfo info(url.isLocalFile() ? url.toLocalFile() : QString());
        files << PickedFile{url, info.exists() ? info.size() : 0};
    }
    co_return files;
}

QCoro::Task<std::optional<QString>> KitDocsDialogs::askLink()
{
    const QString file = QStringLiteral("LinkDialog.qml");
    const QVariant answer = co_await ask(m_context.data(), file, {});
    // Any answer that is not a string, such as a dismissal, means no link.
    if (answer.typeId() != QMetaType::QString)
        co_return std::nullopt;
    // The text is trimmed but can still be empty; callers treat empty as nothing entered.
    co_return answer.toString().trimmed();
}

QCoro::Task<bool> KitDocsDialogs::confirm(QString confirmLabel, QString title, QString text)
{
    co_return co_await confirmDialog(m_context.data(), confirmLabel, title, text);
}

QCoro::Task<bool> KitDocsDialogs::askDrive()
{
    const QString file = QStringLiteral("DriveDialog.qml");
    const QVariant answer = co_await ask(m_context.data(), file, {});
    // Only a boolean true counts; any other answer is a refusal.
    co_return answer.typeId() == QMetaType::Bool &&answer.toBool();
}

QCoro::Task<std::optional<QString>> KitDocsDialogs::scanQr()
{
    const QVariant page(QUrl(kBase + QStringLiteral("QrScanScreen.qml")));
    // The screen's result is what push returns once it is popped; anything but a string means
    // nothing was scanned.
    const QVariant found = co_await m_nav.push(page);
    if (found.typeId() != QMetaType::QString)
        co_return std::nullopt;
    co_return found.toString();
}

QCoro::Task<bool> KitDocsDialogs::confirmQrLink(QString link)
{
    const QString file = QStringLiteral("QrFoundDialog.qml");
    const QVariantMap props{{QStringLiteral("link"), link}};
    const QVariant answer = co_await ask(m_context.data(), file, props);
    co_return answer.typeId() == QMetaType::Bool &&answer.toBool();
}

} // namespace quillory::app
