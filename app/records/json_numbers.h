#pragma once

#include <QJsonObject>
#include <QJsonValue>

#include <optional>

namespace quillory::app {

// The one reading of a JSON number from the service as an integer. A cast
// of a double outside the integer's range (or of NaN) is undefined
// behaviour, so every record and screen goes through these.

// The number cut toward zero, when it lies within [min, max]; none for
// anything else: not a number, NaN, an infinity, or out of range.
std::optional<qint64> integerIn(const QJsonValue &value, qint64 min, qint64 max);
// integerIn, with `fallback` standing in for a wrong type and an
// out-of-range number alike.
qint64 integerOf(const QJsonValue &value, qint64 fallback, qint64 min, qint64 max);
// A member as an `int` (the whole int range); `fallback` otherwise.
int intOf(const QJsonObject &o, const char *key, int fallback = 0);
// A number that is exactly a whole number within 64 bits (no fraction).
std::optional<qint64> wholeNumber(const QJsonValue &value);

} // namespace quillory::app
