/*
 * Reads members of the service's JSON as display text, strict text, numbers or optional text.
 * textOf is the scalar reading the others build on. textForm extends it to arrays and maps, and
 * optionalText uses it while telling null or absent apart from a set value.
 */
#include "record_fields.h"

#include <QJsonDocument>
#include <QLocale>

namespace quillory::app {

QString textForm(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Array:
    case QJsonValue::Object:
        // Arrays and maps go through a QJsonDocument to give compact JSON without spaces.
        return QString::fromUtf8(QJsonDocument::fromVariant(value.toVariant()).toJson(QJsonDocument::Compact));
    default:
        return textOf(value);
    }
}

QString textOf(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        // Shortest form that reads back exactly: 5.0 gives "5" and 0.1 gives "0.1".
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return {};
    }
}

QString strictText(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString() : QString();
}

double numberOf(const QJsonObject &o, const char *key, double fallback)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isDouble() ? v.toDouble() : fallback;
}

bool isSet(const QJsonValue &value)
{
    // Undefined is what QJsonObject::value returns for a missing key, so absent and null are
    // treated alike.
    return !value.isNull() && !value.isUndefined();
}

std::optional<QString> optionalText(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!isSet(v))
        return std::nullopt;
    return textOf(v);
}

} // namespace quillory::app
