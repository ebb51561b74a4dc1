/*
 * Strips Unicode bidirectional controls from service texts and JSON values, and wraps texts with
 * right-to-left content in an isolate. isolated first removes every control, including any
 * isolates the text brought along. It then checks the cleaned text, so the only isolate pair in
 * its result is the one it adds.
 */
#include "service_text.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace quillory::app {
namespace {
// The pair that isolated puts around a right-to-left text: FIRST STRONG ISOLATE and POP
// DIRECTIONAL ISOLATE.
constexpr QChar kFirstStrongIsolate(0x2068);
constexpr QChar kPopIsolate(0x2069);

bool hasRightToLeft(const QString &text)
{
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar ch = text.at(at);
        char32_t cp = ch.unicode();
        // A valid surrogate pair is joined into one code point and the index skips its low half. A
        // lone surrogate is checked as it stands.
        if (ch.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate())
            cp = QChar::surrogateToUcs4(ch, text.at(++at));
        switch (QChar::direction(cp)) {
        case QChar::DirR:
        case QChar::DirAL:
        // Arabic digits count as right-to-left, so a text made only of Arabic-Indic numbers is
        // isolated too.
        case QChar::DirAN:
            return true;
        default:
            break;
        }
    }
    return false;
}
} // namespace

bool isBidiControl(char32_t cp)
{
    // Both ranges lie in the Basic Multilingual Plane and outside the surrogates. Checking single
    // UTF-16 units, as hasBidiControl does, therefore misses none.
    return (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}

bool hasBidiControl(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar ch) { return isBidiControl(ch.unicode()); });
}

QString withoutBidiControls(const QString &text)
{
    // A text without controls is returned as it is, without building a new string.
    if (!hasBidiControl(text))
        return text;
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        if (!isBidiControl(ch.unicode()))
            out += ch;
    }
    return out;
}

QJsonValue withoutBidiControls(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return withoutBidiControls(value.toString());
    case QJsonValue::Array: {
        QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            const QJsonValue item = array.at(i);
            // Numbers, booleans and null stay in place. Strings are cleaned, and nested arrays and
            // maps are handled by recursion.
            if (item.isString() || item.isArray() || item.isObject())
                array.replace(i, withoutBidiControls(item));
        }
        return array;
    }
    case QJsonValue::Object: {
        QJsonObject object = value.toObject();
        // Only values are rewritten; a key that holds a control keeps it.
        for (auto it = object.begin(); it != object.end(); ++it) {
            const QJsonValue item = it.value();
            if (item.isString() || item.isArray() || item.isObject())
                it.value() = withoutBidiControls(item);
        }
        return object;
    }
    default:
        return value;
    }
}

QString isolated(const QString &text)
{
    const QString clean = withoutBidiControls(text);
    // A text with no right-to-left letters or Arabic digits, e.g. "report.pdf", comes back without
    // isolates.
    if (!hasRightToLeft(clean))
        return clean;
    return kFirstStrongIsolate + clean + kPopIsolate;
}

} // namespace quillory::app
