/*
 * Builds typed method calls on top of the binary messenger. invoke encodes a MethodCall, sends it
 * under the channel's name and suspends until the messenger's queued reply arrives; it then turns
 * an empty reply into NotImplementedError, an error envelope into PlatformError and a success
 * envelope into its value. On the receiving side, setMethodCallHandler wraps a MethodCall handler
 * in a messenger handler that decodes the call and passes the handler a MethodResult. That
 * MethodResult encodes the handler's answer as an envelope and sends it through the shared
 * BinaryReply, turning encoding failures into error envelopes.
 */
#include "method_channel.h"

#include <QCoroFuture>
#include <QFutureInterface>

namespace quillory::engine {

// The text reads "PlatformError(code, message)", and the message part is left out when there is
// none, e.g. "PlatformError(busy)".
PlatformError::PlatformError(QString c, std::optional<QString> m, QVariant d)
    : std::runtime_error(("PlatformError(" + c + (m ? ", " + *m : QString()) + ")").toStdString())
    , code(std::move(c))
    , message(std::move(m))
    , details(std::move(d))
{
}

NotImplementedError::NotImplementedError(const QString &channel, const QString &method)
    : std::runtime_error(("No implementation found for method " + method + " on channel " + channel).toStdString())
{
}

MethodResult::MethodResult(std::shared_ptr<BinaryReply> reply)
    : m_reply(std::move(reply))
{
}

void MethodResult::success(const QVariant &result)
{
    QByteArray bytes;
    try {
        // If the result holds a type the codec rejects, the caller gets a "codec" error envelope
        // carrying the codec's text instead of a success.
        bytes = StandardMethodCodec::encodeSuccessEnvelope(result);
    } catch (const CodecError &e) {
        bytes = StandardMethodCodec::encodeErrorEnvelope(QStringLiteral("codec"), QString::fromUtf8(e.what()));
    }
    m_reply->send(bytes);
}

void MethodResult::error(const QString &code, const std::optional<QString> &message, const QVariant &details)
{
    QByteArray bytes;
    try {
        bytes = StandardMethodCodec::encodeErrorEnvelope(code, message, details);
    } catch (const CodecError &) {
        // When the details cannot be encoded, the error still goes out with its code and message,
        // and the details are dropped.
        bytes = StandardMethodCodec::encodeErrorEnvelope(code, message);
    }
    m_reply->send(bytes);
}

void MethodResult::notImplemented()
{
    // invoke reads this empty reply as NotImplementedError.
    m_reply->send(QByteArray());
}

MethodChannel::MethodChannel(BinaryMessenger *messenger, QString name)
    : m_messenger(messenger)
    , m_name(std::move(name))
{
}

namespace {
// The outcome of one call, carried from the reply callback to the awaiting coroutine.
struct Outcome {
    QByteArray reply;
    bool messengerGone = false;
};
} // namespace

QCoro::Task<QVariant> MethodChannel::invoke(QString method, QVariant arguments) const
{
    // Encoding happens before the messenger check, so an unencodable argument throws CodecError
    // even when the messenger is gone.
    const QByteArray message = StandardMethodCodec::encodeMethodCall({method, arguments});
    // Copied into the coroutine frame, so the code after co_await does not read the name through
    // this.
    const QString channel = m_name;
    if (!m_messenger)
        throw NotImplementedError(channel, method);

    QFutureInterface<Outcome> promise;
    promise.reportStarted();
    QFuture<Outcome> future = promise.future();
    // The messenger runs this callback queued on its own thread; finishing the promise resumes the
    // awaiting coroutine through QCoro.
    m_messenger->send(channel, message, [promise](const QByteArray &reply) mutable {
        promise.reportResult(Outcome{reply});
        promise.reportFinished();
    });
    const Outcome outcome = co_await future;
    // Empty means no handler was registered or the handler answered notImplemented.
    if (outcome.reply.isEmpty())
        throw NotImplementedError(channel, method);
    // A malformed reply makes decodeEnvelope throw CodecError, which leaves the task as its
    // exception.
    const auto envelope = StandardMethodCodec::decodeEnvelope(outcome.reply);
    if (!envelope.success)
        throw PlatformError(envelope.error.code, envelope.error.message, envelope.error.details);
    co_return envelope.result;
}

void MethodChannel::setMethodCallHandler(Handler handler) const
{
    // Without a messenger, nothing is registered or removed.
    if (!m_messenger)
        return;
    if (!handler) {
        m_messenger->setMessageHandler(m_name, nullptr);
        return;
    }
    m_messenger->setMessageHandler(m_name, [handler](const QByteArray &message, std::shared_ptr<BinaryReply> reply) {
        // Shared, so the handler may keep it past returning and answer later; if every reference
        // is dropped unanswered, the queued reply's destructor sends the empty reply.
        auto result = std::make_shared<MethodResult>(reply);
        MethodCall call;
        try {
            call = StandardMethodCodec::decodeMethodCall(message);
        } catch (const CodecError &e) {
            // A call that does not decode is answered with a "codec" error, and the handler never
            // sees it.
            result->error(QStringLiteral("codec"), QString::fromUtf8(e.what()));
            return;
        }
        try {
            handler(call, result);
        } catch (const std::exception &e) {
            // If the handler had already answered before throwing, this second send is ignored
            // with a warning.
            result->error(QStringLiteral("error"), QString::fromUtf8(e.what()));
        }
    });
}

} // namespace quillory::engine
