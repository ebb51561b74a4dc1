#pragma once

#include <QJSValue>
#include <QObject>
#include <QQmlEngine>
#include <QQuickItem>

#include <QCoroTask>

namespace quillory::app {

// Opens the voice sheet over the window of `context` and completes with its
// result: {event, heard} after a parse, {manual: true} after "voice_skip",
// or null.
QCoro::Task<QVariant> showVoiceCreate(QQuickItem *context);

// The QML face of showVoiceCreate(): a Promise of the same result.
class VoiceCreateEntry : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(VoiceCreate)
    QML_SINGLETON

public:
    explicit VoiceCreateEntry(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    Q_INVOKABLE QJSValue showVoiceCreate(QQuickItem *context);
};

} // namespace quillory::app
