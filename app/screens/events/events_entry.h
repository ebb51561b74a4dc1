#pragma once

#include <QJSValue>
#include <QObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QVariant>

namespace quillory::app {

// The events area's entry points for every screen: the event form, the
// kind and date pickers, the session form and opening an event page. Each
// returns a Promise of the sheet's or page's result (null when dismissed).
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

    // Wraps a QCoro QmlTask (or any thenable, or a plain value) in a Promise.
    Q_INVOKABLE QJSValue promise(const QJSValue &task);
    // Creates (no `event`) or edits an event; resolves with the saved record.
    // options: {event, heard, prefill}, each optional.
    Q_INVOKABLE QJSValue showEventForm(QQuickItem *context, const QVariantMap &options = {});
    // Resolves with the chosen kind text, or null.
    Q_INVOKABLE QJSValue showEventKindPicker(QQuickItem *context, const QString &kind = {});
    // `day`: "yyyy-MM-dd" to start on. Resolves with {year, month (1-12), day}.
    Q_INVOKABLE QJSValue showEventDatePicker(QQuickItem *context, const QVariant &day = {});
    // options: {create: bool, session: record}. Resolves with
    // {title, speaker, language, style}, or null when closed.
    Q_INVOKABLE QJSValue showSessionForm(QQuickItem *context, const QVariantMap &options = {});
    // Pushes the event page for any map carrying an event's id, name and
    // kind (or eventKind); resolves when that page closes.
    Q_INVOKABLE QJSValue openEvent(QQuickItem *context, const QVariantMap &map);

private:
    QJSValue openSheet(QQuickItem *context, const QString &file, QVariantMap props);
};

} // namespace quillory::app
