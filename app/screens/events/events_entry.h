#pragma once

#include <QJSValue>
#include <QObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QVariant>

#include <QCoroTask>

namespace quillory::app {

// The events area's sheets and pages as awaitable answers: each completes
// with the sheet's or page's result, or null when it was dismissed.

// Creates (no `event`) or edits an event; the saved record.
// options: {event, heard, prefill}, each optional.
QCoro::Task<QVariant> showEventForm(QQuickItem *context, QVariantMap options);
// The chosen kind text.
QCoro::Task<QVariant> showEventKindPicker(QQuickItem *context, QString kind);
// `day`: "yyyy-MM-dd" to start on. {year, month (1-12), day}.
QCoro::Task<QVariant> showEventDatePicker(QQuickItem *context, QVariant day);
// options: {create: bool, session: record}. {title, speaker, language, style}.
QCoro::Task<QVariant> showSessionForm(QQuickItem *context, QVariantMap options);
// Pushes the event page for any map carrying an event's id, name and kind
// (or eventKind); completes when that page closes.
QCoro::Task<QVariant> openEventPage(QVariantMap map);

// The QML face of the entry points above, for every screen: each returns a
// Promise of the same result.
class EventsEntry : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Events)
    QML_SINGLETON
    // The transcript search screen's URL, or null until that screen exists.
    Q_PROPERTY(QVariant searchScreen READ searchScreen CONSTANT)

public:
    explicit EventsEntry(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    QVariant searchScreen() const;

    Q_INVOKABLE QJSValue showEventForm(QQuickItem *context, const QVariantMap &options = {});
    Q_INVOKABLE QJSValue showEventKindPicker(QQuickItem *context, const QString &kind = {});
    Q_INVOKABLE QJSValue showEventDatePicker(QQuickItem *context, const QVariant &day = {});
    Q_INVOKABLE QJSValue showSessionForm(QQuickItem *context, const QVariantMap &options = {});
    Q_INVOKABLE QJSValue openEvent(QQuickItem *context, const QVariantMap &map);
};

} // namespace quillory::app
