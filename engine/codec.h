#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>
#include <stdexcept>

namespace quillory::engine {

// A malformed message: unknown type code, truncated data or trailing bytes.
class CodecError : public std::runtime_error {
public:
    explicit CodecError(const QString &what)
        : std::runtime_error(what.toStdString())
    {
    }
};

// A method call as it travels over a channel. `arguments` holds any
// encodable value (see StandardMessageCodec).
struct MethodCall {
    QString method;
    QVariant arguments;
};

// The error half of a reply envelope.
struct ErrorEnvelope {
    QString code;
    std::optional<QString> message;
    QVariant details;
    std::optional<QString> stackTrace; // only ever present when decoding
};

// The binary value format shared by both ends of every channel.
// Encodable values: invalid QVariant (null), bool, int32 and int64
// (integers go out as int32 whenever they fit), double, QString,
// QVariantList and QVariantMap (string keys). Other QVariant types are
// rejected with CodecError.
class StandardMessageCodec {
public:
    static QByteArray encode(const QVariant &value);
    // Throws CodecError; the whole buffer must be one value.
    static QVariant decode(const QByteArray &bytes);
};

// Method calls and reply envelopes on top of StandardMessageCodec.
// Envelopes: success = 0 + value; error = 1 + code + message + details
// (+ optional stack text); an empty reply means "not implemented".
class StandardMethodCodec {
public:
    static QByteArray encodeMethodCall(const MethodCall &call);
    static MethodCall decodeMethodCall(const QByteArray &bytes);

    static QByteArray encodeSuccessEnvelope(const QVariant &result);
    static QByteArray encodeErrorEnvelope(
        const QString &code, const std::optional<QString> &message = std::nullopt, const QVariant &details = {});

    // Decoded reply: exactly one of `result` / `error` is meaningful.
    struct Envelope {
        bool success = true;
        QVariant result;
        ErrorEnvelope error;
    };
    // Throws CodecError. Not for empty replies (those mean "not implemented").
    static Envelope decodeEnvelope(const QByteArray &bytes);
};

} // namespace quillory::engine
