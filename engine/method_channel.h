#pragma once

#include "codec.h"
#include "messenger.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace quillory::engine {

// A structured error returned by the other end of a channel.
class PlatformError : public std::runtime_error {
public:
    PlatformError(QString code, std::optional<QString> message = std::nullopt, QVariant details = {});
    QString code;
    std::optional<QString> message;
    QVariant details;
};

// The other end has no handler for the channel, or did not implement the method.
class NotImplementedError : public std::runtime_error {
public:
    explicit NotImplementedError(const QString &channel, const QString &method);
};

// The handler's side of one call. Complete it once, from any thread.
class MethodResult {
public:
    explicit MethodResult(std::shared_ptr<BinaryReply> reply);
    void success(const QVariant &result = {});
    void error(const QString &code, const std::optional<QString> &message = std::nullopt, const QVariant &details = {});
    void notImplemented();

private:
    std::shared_ptr<BinaryReply> m_reply;
};

// Named method channel with the standard method codec.
class MethodChannel {
public:
    using Handler = std::function<void(const MethodCall &call, std::shared_ptr<MethodResult> result)>;

    MethodChannel(BinaryMessenger *messenger, QString name);

    const QString &name() const { return m_name; }

    // Resolves with the success value; throws PlatformError,
    // NotImplementedError (no handler, or an empty reply) or CodecError.
    QCoro::Task<QVariant> invoke(QString method, QVariant arguments = {}) const;

    // Replaces the handler; null removes it. A handler that throws
    // answers with an error envelope instead of leaving the caller waiting.
    void setMethodCallHandler(Handler handler) const;

private:
    QPointer<BinaryMessenger> m_messenger;
    QString m_name;
};

} // namespace quillory::engine
