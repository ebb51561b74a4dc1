/*
 * Opens the member-sharing sheet for an event or for a document. Each path builds an API path with
 * the id passed through Api::seg, plus a translated title and hint. It hands them to
 * ShareSheet.qml as properties through runPopup and waits for the sheet's closedWith signal. The
 * ShareEntry methods wrap these coroutines as QML-awaitable tasks that always resolve with an
 * empty QVariant.
 */
#include "share_entry.h"

#include "api.h"
#include "dialogs.h"
#include "i18n.h"
#include "shorthands.h"

#include <QPointer>
#include <QUrl>

namespace quillory::app {
namespace {
QCoro::Task<> openSheet(QQuickItem *context, QString path, QString title, QString hint)
{
    // The value the popup answers with is not used here; awaiting it only marks that the sheet
    // closed.
    const char *answerSignal = SIGNAL(closedWith(QVariant));
    const QUrl url(QStringLiteral("qrc:/qt/qml/Quillory/screens/share/ShareSheet.qml"));
    const QVariantMap props{
        {QStringLiteral("path"), path}, {QStringLiteral("title"), title}, {QStringLiteral("hint"), hint}};
    co_await runPopup(context, url, props, answerSignal);
}
} // namespace

QCoro::Task<> showShareSheet(QQuickItem *context, QString eventId, QString eventName)
{
    // Api::seg is applied to the id alone, so the fixed path parts stay as written.
    const QString path = QStringLiteral("/events/") + Api::seg(eventId) + QStringLiteral("/members");
    // The event name fills the "e" placeholder; the file variant fills "f".
    const QString title = tr(QStringLiteral("share_title"), {{QStringLiteral("e"), eventName}});
    const QString hint = tr(QStringLiteral("share_hint"));
    co_await openSheet(context, path, title, hint);
}

QCoro::Task<> showFileShareSheet(QQuickItem *context, QString docId, QString docName)
{
    const QString path = QStringLiteral("/docs/") + Api::seg(docId) + QStringLiteral("/shares");
    const QString title = tr(QStringLiteral("file_share_title"), {{QStringLiteral("f"), docName}});
    const QString hint = tr(QStringLiteral("file_share_hint"));
    co_await openSheet(context, path, title, hint);
}

QCoro::QmlTask ShareEntry::showShareSheet(QQuickItem *context, const QString &eventId, const QString &eventName)
{
    // The lambda takes its arguments by value, so they are copied into the coroutine frame and
    // outlive the caller's references. The QPointer hands runPopup null rather than a dangling
    // pointer if the item was destroyed.
    return [](QPointer<QQuickItem> context, QString id, QString name) -> QCoro::Task<QVariant> {
        co_await app::showShareSheet(context.data(), id, name);
        co_return QVariant();
    }(QPointer<QQuickItem>(context), eventId, eventName);
}

QCoro::QmlTask ShareEntry::showFileShareSheet(QQuickItem *context, const QString &docId, const QString &docName)
{
    // Same wrapping as for events, applied to a document's share list.
    return [](QPointer<QQuickItem> context, QString id, QString name) -> QCoro::Task<QVariant> {
        co_await app::showFileShareSheet(context.data(), id, name);
        co_return QVariant();
    }(QPointer<QQuickItem>(context), docId, docName);
}

} // namespace quillory::app
