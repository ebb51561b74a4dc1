#include "messenger.h"

#include <QLoggingCategory>
#include <QMetaObject>
#include <QPointer>

#include <atomic>

Q_LOGGING_CATEGORY(lcMessenger, "quillory.engine")

namespace quillory::engine {
namespace {

// Posts the reply back to the messenger's thread; the first send wins.
class QueuedReply : public BinaryReply {
public:
    QueuedReply(QPointer<BinaryMessenger> target, BinaryMessenger::ReplyCallback callback)
        : m_target(std::move(target))
        , m_callback(std::move(callback))
    {
    }

    void send(const QByteArray &reply) override
    {
        if (m_done.exchange(true)) {
            qCWarning(lcMessenger) << "reply sent twice; ignored";
            return;
        }
        if (!m_target)
            return;
        auto callback = std::move(m_callback);
        QMetaObject::invokeMethod(
            m_target.data(),
            [callback, reply] {
                if (callback)
                    callback(reply);
            },
            Qt::QueuedConnection);
    }

    ~QueuedReply() override
    {
        // A handler that drops its reply without answering must not leave the
        // caller waiting for ever.
        if (!m_done)
            send(QByteArray());
    }

private:
    QPointer<BinaryMessenger> m_target;
    BinaryMessenger::ReplyCallback m_callback;
    std::atomic_bool m_done{false};
};

} // namespace

BinaryMessenger::BinaryMessenger(QObject *parent)
    : QObject(parent)
{
}
BinaryMessenger::~BinaryMessenger() = default;

void BinaryMessenger::send(const QString &channel, const QByteArray &message, ReplyCallback reply)
{
    auto queued = std::make_shared<QueuedReply>(QPointer<BinaryMessenger>(this), std::move(reply));
    const auto it = m_handlers.constFind(channel);
    if (it == m_handlers.cend()) {
        queued->send(QByteArray());
        return;
    }
    // Handlers run from the event loop too, so a caller never re-enters itself.
    Handler handler = it.value();
    QMetaObject::invokeMethod(
        this, [handler, message, queued] { handler(message, queued); }, Qt::QueuedConnection);
}

void BinaryMessenger::setMessageHandler(const QString &channel, Handler handler)
{
    if (handler)
        m_handlers.insert(channel, std::move(handler));
    else
        m_handlers.remove(channel);
}

bool BinaryMessenger::hasHandler(const QString &channel) const
{
    return m_handlers.contains(channel);
}

} // namespace quillory::engine
