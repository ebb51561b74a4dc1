// Importing a document from a link, with the one-time Drive connection
// through the browser when the service needs it.
#include "event_docs_state.h"

#include "api.h"
#include "api_error.h"
#include "app_log.h"
#include "doc_rules.h"
#include "i18n.h"
#include "platform_info.h"
#include "qml_flow.h"
#include "shorthands.h"
#include "toast_queue.h"
#include "web_auth.h"

#include <QLoggingCategory>
#include <QUrlQuery>

namespace quillory::app {

// After each await the guarded pointer is checked, since the panel may be gone by the time the
// dialog closes.
QCoro::Task<> EventDocsState::paste()
{
    QPointer<EventDocsState> self(this);
    const std::optional<QString> link = co_await dialogs().askLink();
    if (!self || !link || link->isEmpty())
        co_return;
    // A link that is not http or https gets an error toast and is never sent to the service.
    if (!isWebLink(*link)) {
        toast(quillory::app::tr(QStringLiteral("err_invalid_url")), true);
        co_return;
    }
    co_await importLink(*link);
}

QCoro::Task<> EventDocsState::importLink(QString url, bool retried)
{
    // When the audience is "people" with no addresses, audienceMap has already shown a toast and
    // the import stops.
    const std::optional<QJsonObject> audience = audienceMap();
    if (!audience)
        co_return;
    QPointer<EventDocsState> self(this);
    setBusyText(quillory::app::tr(QStringLiteral("doc_importing")));
    std::exception_ptr failure;
    bool needsDrive = false;
    try {
        // The success toast and delivery report are shown only if this object still exists after
        // the request.
        const QJsonValue reply = co_await m_api.importDoc(m_eventId, url, *audience);
        if (self) {
            toast(quillory::app::tr(QStringLiteral("doc_imported")));
            reportDelivered(reply);
        }
    } catch (const ApiError &e) {
        // Only the first attempt may lead to the Drive connection, so a second
        // google_auth_required reply ends as an error toast instead of another loop.
        needsDrive = e.code() == QLatin1String("google_auth_required") && !retried;
        failure = std::current_exception();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // When Drive is needed, the progress text is cleared before the dialog, so the busy line does
    // not cover the question.
    if (needsDrive) {
        setBusyText({});
        const bool connected = co_await connectGoogle();
        if (!self)
            co_return;
        // If the connection is refused or fails, no import error is shown; the flow only clears
        // progress and reloads below.
        if (connected) {
            // The second run clears the progress and reloads by itself.
            co_await importLink(url, true);
            co_return;
        }
    } else if (failure) {
        toast(errText(failure), true);
    }
    setBusyText({});
    // Every ending that reaches here reloads the list, whether the import worked or not.
    co_await load();
}

// Returns true only when the browser comes back with google=connected in its query. A refusal in
// the dialog returns false with no message.
QCoro::Task<bool> EventDocsState::connectGoogle()
{
    QPointer<EventDocsState> self(this);
    const bool go = co_await dialogs().askDrive();
    if (!self || !go)
        co_return false;
    QString result;
    bool canceled = false;
    try {
        const QString address = co_await m_api.googleConnectUrl();
        const QUrl page(address);
        // The browser gets web pages only, whatever the reply holds.
        if (page.scheme() != QLatin1String("https") && page.scheme() != QLatin1String("http"))
            throw WebAuthError("connect address is not a web page");
        if (!self)
            co_return false;
        setDriveWaiting(true);
        // The service chooses where the browser returns: any callback host.
        const QUrl callback = co_await m_webAuth.authenticate(page, QString());
        // The browser returns to a callback address; its google query item carries the outcome,
        // such as "connected" or "scope".
        result = QUrlQuery(callback).queryItemValue(QStringLiteral("google"), QUrl::FullyDecoded);
    } catch (const WebAuthError &e) {
        canceled = e.canceled();
        qCInfo(lcDocs) << "the Drive connection ended:" << (canceled ? "cancelled" : "failed");
    } catch (const std::exception &e) {
        // Errors that are not WebAuthError count as cancelled only when their text contains
        // CANCELED.
        canceled = QString::fromUtf8(e.what()).contains(QLatin1String("CANCELED"));
        qCInfo(lcDocs) << "the Drive connection failed";
    }
    if (!self)
        co_return false;
    // The waiting state is cleared on every path that still has this object, success or not.
    setDriveWaiting(false);
    if (result == QLatin1String("connected")) {
        toast(quillory::app::tr(QStringLiteral("google_connected")));
        co_return true;
    }
    // A scope outcome gets its own message; other failures get the general one, and a cancellation
    // gets none.
    if (result == QLatin1String("scope"))
        toast(quillory::app::tr(QStringLiteral("google_scope")), true);
    else if (!canceled)
        toast(quillory::app::tr(QStringLiteral("google_failed")), true);
    co_return false;
}

QCoro::Task<> EventDocsState::scan()
{
    QPointer<EventDocsState> self(this);
    const std::optional<QString> link = co_await dialogs().scanQr();
    if (!self || !link)
        co_return;
    // The found link is imported only after the user confirms it, and it is not checked with
    // isWebLink first.
    const bool fetch = co_await dialogs().confirmQrLink(*link);
    if (self && fetch)
        co_await importLink(*link);
}

bool EventDocsState::scanOffered() const
{
    return isMobile();
}

void EventDocsState::cancelDrive()
{
    // Lets QML stop the browser step started in connectGoogle while driveWaiting is true.
    m_webAuth.cancel();
}

QCoro::QmlTask EventDocsState::pasteLink()
{
    // Runs paste as a flow that QML can await.
    return qmlFlow(this, &EventDocsState::paste);
}

QCoro::QmlTask EventDocsState::scanCode()
{
    return qmlFlow(this, &EventDocsState::scan);
}

} // namespace quillory::app
