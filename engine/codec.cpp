/*
 * Turns QVariant values into a compact tagged byte format and back, and wraps that format for
 * method calls and their success or error replies. Writer appends a type code and then the
 * payload, in little-endian order. Counts take one byte below 254, a 254 marker plus 16 bits, or a
 * 255 marker plus 32 bits. Reader walks the same bytes with a cursor, checks every length against
 * the bytes left, and throws CodecError on any mismatch. Alignment counts from the start of the
 * buffer, so a value only decodes correctly inside the whole message it was encoded in.
 */
#include "codec.h"

#include <QtEndian>

#include <cstring>
#include <limits>

namespace quillory::engine {
namespace {

// Reader rejects any other code, including the unused gaps 5 and 8 to 11, as unknown.
enum Type : quint8 {
    Null = 0,
    True = 1,
    False = 2,
    Int32 = 3,
    Int64 = 4,
    Float64 = 6,
    String = 7,
    List = 12,
    Map = 13,
};

class Writer {
public:
    QByteArray bytes;

    void byte(quint8 b) { bytes.append(char(b)); }
    template <typename T> void raw(T v)
    {
        v = qToLittleEndian(v);
        bytes.append(reinterpret_cast<const char *>(&v), sizeof v);
    }
    // For example, 300 is written as 254 followed by 2C 01, three bytes in all, and 70000 takes
    // five bytes after a 255 marker.
    void size(qsizetype n)
    {
        if (n < 254) {
            byte(quint8(n));
        } else if (n <= 0xffff) {
            byte(254);
            raw(quint16(n));
        } else {
            byte(255);
            raw(quint32(n));
        }
    }
    // Doubles are aligned to 8 bytes from the start of the message.
    void align(int to)
    {
        // A lone double gets its type byte at offset 0 and seven zero bytes, so its bits start at
        // offset 8 and the message is 16 bytes long.
        while (bytes.size() % to != 0)
            byte(0);
    }
    void value(const QVariant &v)
    {
        if (!v.isValid() || v.isNull()) {
            byte(Null);
            return;
        }
        switch (v.metaType().id()) {
        case QMetaType::Bool:
            byte(v.toBool() ? True : False);
            return;
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::ULong:
        case QMetaType::ULongLong: {
            bool ok = false;
            const qlonglong n = v.toLongLong(&ok);
            // A ULongLong above the qint64 maximum would wrap in toLongLong, so it is refused here
            // instead of being sent as a negative number.
            if (!ok
                || (v.metaType().id() == QMetaType::ULongLong
                    && v.toULongLong() > quint64(std::numeric_limits<qint64>::max())))
                throw CodecError(QStringLiteral("integer out of range"));
            // The smallest form that holds the value is chosen: a UInt of 3,000,000,000 goes out
            // as Int64. On decode, Int32 becomes int and Int64 becomes qlonglong, so the original
            // integer type is not kept.
            if (n >= std::numeric_limits<qint32>::min() && n <= std::numeric_limits<qint32>::max()) {
                byte(Int32);
                raw(qint32(n));
            } else {
                byte(Int64);
                raw(qint64(n));
            }
            return;
        }
        case QMetaType::Double:
        case QMetaType::Float: {
            byte(Float64);
            // The padding goes between the type byte and the bits, and Reader::align mirrors it. A
            // Float is widened here and always comes back as double.
            align(8);
            const double d = v.toDouble();
            quint64 bits;
            std::memcpy(&bits, &d, sizeof bits);
            raw(bits);
            return;
        }
        case QMetaType::QString: {
            const QByteArray utf8 = v.toString().toUtf8();
            byte(String);
            // The length counts UTF-8 bytes, not characters.
            size(utf8.size());
            bytes.append(utf8);
            return;
        }
        case QMetaType::QVariantList:
        // A QStringList is written as a plain List, so it decodes as a QVariantList of strings.
        case QMetaType::QStringList: {
            const QVariantList list = v.toList();
            byte(List);
            size(list.size());
            for (const QVariant &item : list)
                value(item);
            return;
        }
        case QMetaType::QVariantMap: {
            const QVariantMap map = v.toMap();
            byte(Map);
            size(map.size());
            // QVariantMap iterates in key order, so equal maps give equal bytes. Keys go out as
            // String values, which Reader insists on.
            for (auto it = map.cbegin(); it != map.cend(); ++it) {
                value(it.key());
                value(it.value());
            }
            return;
        }
        default:
            throw CodecError(QStringLiteral("unsupported value type %1").arg(QString::fromLatin1(v.typeName())));
        }
    }
};

// Holds only a reference to the input, so the buffer must outlive the Reader, as it does in every
// decode below.
class Reader {
public:
    explicit Reader(const QByteArray &b)
        : bytes(b)
    {
    }
    const QByteArray &bytes;
    qsizetype pos = 0;

    bool atEnd() const { return pos >= bytes.size(); }
    void need(qsizetype n) const
    {
        // Comparing against the bytes left, rather than pos + n, cannot overflow. A negative n,
        // which a corrupt count could produce, is also refused.
        if (n < 0 || bytes.size() - pos < n)
            throw CodecError(QStringLiteral("message truncated"));
    }
    quint8 byte()
    {
        need(1);
        return quint8(bytes[pos++]);
    }
    template <typename T> T raw()
    {
        need(sizeof(T));
        T v;
        std::memcpy(&v, bytes.constData() + pos, sizeof v);
        pos += sizeof v;
        return qFromLittleEndian(v);
    }
    qsizetype size()
    {
        const quint8 b = byte();
        if (b < 254)
            return b;
        if (b == 254)
            return raw<quint16>();
        return qsizetype(raw<quint32>());
    }
    void align(int to)
    {
        // At pos 1 this gives (8 - 1) % 8 = 7 bytes of padding; at pos 8 it gives (8 - 0) % 8 = 0.
        const qsizetype pad = (to - pos % to) % to;
        need(pad);
        pos += pad;
    }
    QString string()
    {
        const qsizetype n = size();
        need(n);
        const QString s = QString::fromUtf8(bytes.constData() + pos, n);
        pos += n;
        return s;
    }
    QVariant value(int depth = 0)
    {
        // This caps the recursion that deeply nested lists or maps in the input would otherwise
        // drive.
        if (depth > 256)
            throw CodecError(QStringLiteral("nesting too deep"));
        const quint8 type = byte();
        switch (type) {
        case Null:
            return {};
        case True:
            return true;
        case False:
            return false;
        case Int32:
            return raw<qint32>();
        case Int64:
            return qlonglong(raw<qint64>());
        case Float64: {
            align(8);
            const quint64 bits = raw<quint64>();
            double d;
            std::memcpy(&d, &bits, sizeof d);
            return d;
        }
        case String:
            return string();
        case List: {
            const qsizetype n = size();
            // The check runs before reserve, so a corrupt count cannot reserve memory. A 255
            // marker claiming 0xFFFFFFFF elements in a 10-byte message fails at this point.
            need(n); // every element takes at least one byte
            QVariantList list;
            list.reserve(n);
            for (qsizetype i = 0; i < n; ++i)
                list.append(value(depth + 1));
            return list;
        }
        case Map: {
            const qsizetype n = size();
            // Each entry needs at least a key byte and a value byte.
            need(n * 2);
            QVariantMap map;
            for (qsizetype i = 0; i < n; ++i) {
                const QVariant key = value(depth + 1);
                if (key.metaType().id() != QMetaType::QString)
                    throw CodecError(QStringLiteral("map key is not text"));
                // If a key repeats, the later value replaces the earlier one, so the map can hold
                // fewer than n entries.
                map.insert(key.toString(), value(depth + 1));
            }
            return map;
        }
        default:
            throw CodecError(QStringLiteral("unknown type code %1").arg(type));
        }
    }
    void expectEnd() const
    {
        if (!atEnd())
            throw CodecError(QStringLiteral("trailing bytes after message"));
    }
};

// Used for envelope fields that may be text or Null. Any other type is treated as a malformed
// message.
std::optional<QString> optionalString(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    if (v.metaType().id() != QMetaType::QString)
        throw CodecError(QStringLiteral("expected text or null"));
    return v.toString();
}

} // namespace

QByteArray StandardMessageCodec::encode(const QVariant &value)
{
    Writer w;
    w.value(value);
    return w.bytes;
}

// The whole input must form exactly one value; anything left over throws.
QVariant StandardMessageCodec::decode(const QByteArray &bytes)
{
    Reader r(bytes);
    QVariant v = r.value();
    r.expectEnd();
    return v;
}

QByteArray StandardMethodCodec::encodeMethodCall(const MethodCall &call)
{
    Writer w;
    // A call is just two values back to back, the name and then the arguments, with no leading
    // kind byte.
    w.value(call.method);
    w.value(call.arguments);
    return w.bytes;
}

MethodCall StandardMethodCodec::decodeMethodCall(const QByteArray &bytes)
{
    Reader r(bytes);
    const QVariant method = r.value();
    if (method.metaType().id() != QMetaType::QString)
        throw CodecError(QStringLiteral("method name is not text"));
    MethodCall call{method.toString(), r.value()};
    r.expectEnd();
    return call;
}

QByteArray StandardMethodCodec::encodeSuccessEnvelope(const QVariant &result)
{
    Writer w;
    // Kind byte 0 marks a success and 1 marks an error; decodeEnvelope rejects anything else.
    w.byte(0);
    w.value(result);
    return w.bytes;
}

QByteArray StandardMethodCodec::encodeErrorEnvelope(
    const QString &code, const std::optional<QString> &message, const QVariant &details)
{
    Writer w;
    w.byte(1);
    w.value(code);
    // An absent message is written as Null, which optionalString turns back into nullopt.
    w.value(message ? QVariant(*message) : QVariant());
    w.value(details);
    return w.bytes;
}

StandardMethodCodec::Envelope StandardMethodCodec::decodeEnvelope(const QByteArray &bytes)
{
    Reader r(bytes);
    Envelope e;
    const quint8 kind = r.byte();
    if (kind == 0) {
        e.result = r.value();
    } else if (kind == 1) {
        e.success = false;
        const QVariant code = r.value();
        if (code.metaType().id() != QMetaType::QString)
            throw CodecError(QStringLiteral("error code is not text"));
        e.error.code = code.toString();
        e.error.message = optionalString(r.value());
        e.error.details = r.value();
        // The stack trace is an optional fourth value, read only if bytes remain, so three-field
        // error replies also decode.
        if (!r.atEnd())
            e.error.stackTrace = optionalString(r.value());
    } else {
        throw CodecError(QStringLiteral("unknown envelope %1").arg(kind));
    }
    r.expectEnd();
    return e;
}

} // namespace quillory::engine
