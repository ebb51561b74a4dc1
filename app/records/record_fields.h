#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace quillory::app {

// How the records read the service's members. Display texts take any
// scalar (ids and names sometimes arrive as numbers); enumerated values
// (kinds, statuses, access) count only as texts, so a wrong-typed one falls
// back like an absent one.

// The text form of any value: a text as it is, a number without a needless
// fraction ("5"), true/false, arrays and maps as compact JSON, "" for null
// or absent.
QString textForm(const QJsonValue &value);
// textForm of a scalar; "" for arrays and maps.
QString textOf(const QJsonValue &value);
// A text member only; "" for anything else.
QString strictText(const QJsonObject &o, const char *key);
// A number member; `fallback` for anything else.
double numberOf(const QJsonObject &o, const char *key, double fallback = 0);
// Neither null nor absent (a member "set" by the service, whatever its type).
bool isSet(const QJsonValue &value);
// textOf of a set member; none for null or absent.
std::optional<QString> optionalText(const QJsonObject &o, const char *key);

} // namespace quillory::app
