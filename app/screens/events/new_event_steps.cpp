/*
 * Implements the new-event steps over the app's own sheets and navigator, turning each sheet's
 * answer into an optional record.
 */
#include "new_event_steps.h"

#include "events_entry.h"
#include "voice_create_entry.h"

#include <QJSValue>

namespace quillory::app {
namespace {
// A sheet's answer as a record; none for null or an empty one.
std::optional<QVariantMap> recordOf(QVariant answer)
{
    // Answers from QML may arrive as a QJSValue; converting them first lets toMap see the map.
    if (answer.canConvert<QJSValue>())
        answer = answer.value<QJSValue>().toVariant();
    QVariantMap record = answer.toMap();
    // A null answer, a non-map answer and an empty map all become none.
    if (record.isEmpty())
        return std::nullopt;
    return record;
}
} // namespace

QCoro::Task<std::optional<QVariantMap>> KitNewEventSteps::voiceSheet()
{
    const QVariant choice = co_await showVoiceCreate(m_context.data());
    co_return recordOf(choice);
}

QCoro::Task<std::optional<QVariantMap>> KitNewEventSteps::eventForm(QVariant prefill, QString heard)
{
    const QVariantMap options{{QStringLiteral("prefill"), prefill}, {QStringLiteral("heard"), heard}};
    const QVariant saved = co_await showEventForm(m_context.data(), options);
    co_return recordOf(saved);
}

QCoro::Task<> KitNewEventSteps::eventPage(QVariantMap event)
{
    // The page's result is discarded; only its closing matters.
    co_await openEventPage(event);
}

} // namespace quillory::app
