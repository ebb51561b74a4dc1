#pragma once

#include "messenger.h"
#include "method_channel.h"

#include <QString>
#include <QVariant>

#include <optional>

// One reply of the capture channel, as App sees it.
struct ChannelReply {
    enum Kind { Success, Error, NotImplemented, TimedOut } kind = TimedOut;
    QVariant value;
    QString code;
    std::optional<QString> message;
    QVariant details;
};

// Calls `method` over `channel` and waits (event loop running) for the reply.
ChannelReply callChannel(const quillory::engine::MethodChannel &channel, const QString &method,
    const QVariant &arguments = {}, int timeoutMs = 20000);
