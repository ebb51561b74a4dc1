/*
 * Opens the date picker popup for a due date and turns its answer into the stored form. pickDue
 * computes the range, passes its three days as yyyy-MM-dd texts, and awaits the popup's finished
 * signal. pickedDue then reads the answer.
 */
#include "pick_due.h"

#include "dialogs.h"
#include "due.h"

#include <QJSValue>
#include <QUrl>

namespace quillory::app {

std::optional<QString> pickedDue(const QVariant &answer)
{
    QVariant v = answer;
    // An answer coming from QML may arrive wrapped in a QJSValue; unwrapping it lets toMap see its
    // keys.
    if (v.canConvert<QJSValue>())
        v = v.value<QJSValue>().toVariant();
    const QVariantMap m = v.toMap();
    // A dismissal, or an answer that is not a map, gives none.
    if (m.isEmpty())
        return std::nullopt;
    const QDate day(m.value(QStringLiteral("year")).toInt(), m.value(QStringLiteral("month")).toInt(),
        m.value(QStringLiteral("day")).toInt());
    // A missing key reads as 0 and month 13 is out of range; both make an invalid date and give
    // none.
    if (!day.isValid())
        return std::nullopt;
    return dueStoredForm(day);
}

QCoro::Task<std::optional<QString>> pickDue(QQuickItem *context, QVariant current, QDateTime now, QString helpText)
{
    const DueRange range = dueRange(current, now);
    const QString fmt = QStringLiteral("yyyy-MM-dd");
    QVariantMap props{{QStringLiteral("startDay"), range.start.toString(fmt)},
        {QStringLiteral("firstDay"), range.first.toString(fmt)}, {QStringLiteral("lastDay"), range.last.toString(fmt)},
        {QStringLiteral("helpText"), helpText}};
    // Kept out of the co_await expression: GCC 12 mishandles temporaries there.
    const char *answerSignal = SIGNAL(finished(QVariant));
    const QUrl url(QStringLiteral("qrc:/qt/qml/Quillory/screens/events/EventDatePicker.qml"));
    const QVariant answer = co_await runPopup(context, url, props, answerSignal);
    co_return pickedDue(answer);
}

} // namespace quillory::app
