#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quillory::engine {

// Completes one reply to a binary message. Callable from any thread; the
// reply reaches the sender queued on the messenger's (main) thread. Only the
// first call counts; later calls are ignored with a warning.
class BinaryReply {
public:
    virtual ~BinaryReply() = default;
    // An empty QByteArray is the "not implemented" reply.
    virtual void send(const QByteArray &reply) = 0;
};

// Routes messages between App and the host by channel name. All delivery,
// including the immediate "no handler" reply, is queued on the thread that
// owns the messenger: a reply callback never runs inside send().
class BinaryMessenger : public QObject {
    Q_OBJECT
public:
    // `reply` is empty when no handler is registered or the handler did not
    // implement the method.
    using ReplyCallback = std::function<void(const QByteArray &reply)>;
    using Handler = std::function<void(const QByteArray &message, std::shared_ptr<BinaryReply> reply)>;

    explicit BinaryMessenger(QObject *parent = nullptr);
    ~BinaryMessenger() override;

    void send(const QString &channel, const QByteArray &message, ReplyCallback reply);
    // A null handler removes the channel's handler.
    void setMessageHandler(const QString &channel, Handler handler);
    bool hasHandler(const QString &channel) const;

private:
    QHash<QString, Handler> m_handlers;
};

} // namespace quillory::engine
