/*
 * Opens the app's real QML sheets and dialogs over the window of the page's context item and hands
 * back their answers as awaitable results. The two form sheets are run through runPopup, which
 * waits for their finished(QVariant) signal, and objectAnswer turns that answer into an optional
 * JSON object. Confirmation, task creation and sharing pass through to the shared dialog helpers.
 * The context is held by a QPointer, so data() passes null once the item is gone.
 */
#include "event_page_dialogs.h"

#include "dialogs.h"
#include "share_entry.h"
#include "task_entry.h"

#include <QJSValue>
#include <QUrl>

namespace quillory::app {
namespace {
const QString kEvents = QStringLiteral("qrc:/qt/qml/Quillory/screens/events/");

// A sheet's answer as a JSON object; none when it closed without one.
std::optional<QJsonObject> objectAnswer(QVariant answer)
{
    // A JavaScript object from QML may arrive wrapped in a QJSValue; it is unwrapped first so
    // toMap can read it.
    if (answer.canConvert<QJSValue>())
        answer = answer.value<QJSValue>().toVariant();
    const QVariantMap map = answer.toMap();
    // An empty map also counts as no answer, whether the sheet closed without one or sent an empty
    // object.
    if (map.isEmpty())
        return std::nullopt;
    return QJsonObject::fromVariantMap(map);
}
} // namespace

QCoro::Task<bool> KitEventPageDialogs::confirm(QString confirmLabel, QString title, QString text, bool danger)
{
    const bool yes = co_await confirmDialog(m_context.data(), confirmLabel, title, text, danger);
    co_return yes;
}

QCoro::Task<std::optional<QJsonObject>> KitEventPageDialogs::newSessionForm()
{
    // Create mode opens the form with no session to edit.
    const QVariantMap props{
        {QStringLiteral("create"), true}, {QStringLiteral("session"), QVariant::fromValue(nullptr)}};
    // Kept out of the co_await expression: GCC 12 mishandles temporaries there.
    const char *answerSignal = SIGNAL(finished(QVariant));
    const QUrl url(kEvents + QStringLiteral("SessionFormSheet.qml"));
    const QVariant answer = co_await runPopup(m_context.data(), url, props, answerSignal);
    co_return objectAnswer(answer);
}

QCoro::Task<std::optional<QJsonObject>> KitEventPageDialogs::editEvent(QJsonObject event)
{
    // The event form starts from the given record, with heard empty and no prefill.
    const QVariantMap props{{QStringLiteral("event"), event.toVariantMap()}, {QStringLiteral("heard"), QString()},
        {QStringLiteral("prefill"), QVariant::fromValue(nullptr)}};
    const char *answerSignal = SIGNAL(finished(QVariant));
    const QUrl url(kEvents + QStringLiteral("EventFormSheet.qml"));
    const QVariant answer = co_await runPopup(m_context.data(), url, props, answerSignal);
    co_return objectAnswer(answer);
}

QCoro::Task<std::optional<qint64>> KitEventPageDialogs::createTasks(
    QString eventId, QString source, QVariantList items, QSet<QString> existing)
{
    // The optional count comes straight from showCreateTasks.
    const auto made = co_await showCreateTasks(m_context.data(), eventId, source, items, existing);
    co_return made;
}

QCoro::Task<void> KitEventPageDialogs::share(QString eventId, QString eventName)
{
    co_await showShareSheet(m_context.data(), eventId, eventName);
}

} // namespace quillory::app
