/*
 * Implements TaskDialogs with the kit's popups. Each method awaits one popup over the window of
 * m_context and hands back its answer. m_context is a QPointer, so once the item is destroyed the
 * helpers receive nullptr.
 */
#include "task_dialogs.h"

#include "dialogs.h"
#include "screen_urls.h"
#include "task_entry.h"

#include <QJSValue>
#include <QUrl>

namespace quillory::app {

QCoro::Task<bool> KitTaskDialogs::confirm(QString confirmLabel, QString title, QString text)
{
    const bool yes = co_await confirmDialog(m_context.data(), confirmLabel, title, text);
    co_return yes;
}

QCoro::Task<std::optional<QVariant>> KitTaskDialogs::pick(QVariantList options, QString title, QVariant current)
{
    // Only an invalid QVariant counts as "no current value"; any valid one, even a null from QML,
    // is passed on as the current choice.
    const std::optional<QVariant> now = current.isValid() ? std::optional<QVariant>(current) : std::nullopt;
    const auto picked = co_await showSheetPicker(m_context.data(), options, title, now);
    co_return picked;
}

QCoro::Task<std::optional<bool>> KitTaskDialogs::editTask(QJsonObject task)
{
    const auto saved = co_await showEditTask(m_context.data(), task);
    co_return saved;
}

QCoro::Task<std::optional<qint64>> KitTaskDialogs::createTasks(QString eventId)
{
    const QString source = QStringLiteral("manual");
    // An empty list is passed, so the sheet starts without prefilled tasks.
    const auto made = co_await showCreateTasks(m_context.data(), eventId, source, QVariantList());
    co_return made;
}

QCoro::Task<std::optional<QVariantMap>> KitTaskDialogs::newEvent()
{
    // A null event and prefill and an empty `heard` open the form for a new event.
    const QVariantMap props{{QStringLiteral("event"), QVariant::fromValue(nullptr)},
        {QStringLiteral("heard"), QString()}, {QStringLiteral("prefill"), QVariant::fromValue(nullptr)}};
    // Kept out of the co_await expression: GCC 12 mishandles literals there.
    const char *answerSignal = SIGNAL(finished(QVariant));
    const QUrl url = screenUrl(Screen::EventForm);
    QVariant saved = co_await runPopup(m_context.data(), url, props, answerSignal);
    // The form's answer is unwrapped from a QJSValue, as in pickedDue.
    if (saved.canConvert<QJSValue>())
        saved = saved.value<QJSValue>().toVariant();
    const QVariantMap record = saved.toMap();
    // A dismissal, or an answer that is not a map, gives none.
    if (record.isEmpty())
        co_return std::nullopt;
    co_return record;
}

} // namespace quillory::app
