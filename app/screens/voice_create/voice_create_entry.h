#pragma once

#include <QJSValue>
#include <QObject>
#include <QQmlEngine>
#include <QQuickItem>

namespace quillory::app {

// Opens the voice sheet (`showVoiceCreate`): a Promise of its result,
// {event, heard} after a parse, {manual: true} after "voice_skip", or null.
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
