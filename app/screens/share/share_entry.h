#pragma once

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QQuickItem>

namespace quillory::app {

// Opens the share sheet of an event (its members) over the window of
// `context`; completes when the sheet closes.
QCoro::Task<> showShareSheet(QQuickItem *context, QString eventId, QString eventName);
// The same for one file (the people it is shared with).
QCoro::Task<> showFileShareSheet(QQuickItem *context, QString docId, QString docName);

// The share sheets for QML; each settles when its sheet closes.
class ShareEntry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ShareEntry(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    Q_INVOKABLE QCoro::QmlTask showShareSheet(QQuickItem *context, const QString &eventId, const QString &eventName);
    Q_INVOKABLE QCoro::QmlTask showFileShareSheet(QQuickItem *context, const QString &docId, const QString &docName);
};

} // namespace quillory::app
