/*
 * Converts JSON numbers to integers without the undefined behaviour of casting an out-of-range
 * double. integerIn truncates and range-checks. The other functions add a fallback, the int range,
 * or an exact-whole-number test on top of it.
 */
#include "json_numbers.h"

#include <climits>
#include <cmath>

namespace quillory::app {

std::optional<qint64> integerIn(const QJsonValue &value, qint64 min, qint64 max)
{
    if (!value.isDouble())
        return std::nullopt;
    // Truncation comes first, so 2.9 and -2.9 become 2 and -2 before the range check.
    const double d = std::trunc(value.toDouble());
    // -2^63 and 2^63 are exact doubles: [-2^63, 2^63) converts exactly.
    if (!std::isfinite(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
        return std::nullopt;
    const auto n = qint64(d);
    if (n < min || n > max)
        return std::nullopt;
    return n;
}

qint64 integerOf(const QJsonValue &value, qint64 fallback, qint64 min, qint64 max)
{
    return integerIn(value, min, max).value_or(fallback);
}

int intOf(const QJsonObject &o, const char *key, int fallback)
{
    return int(integerOf(o.value(QLatin1String(key)), fallback, INT_MIN, INT_MAX));
}

std::optional<qint64> wholeNumber(const QJsonValue &value)
{
    // Rejects any fraction, so 3.5 gives none here, though integerIn would give 3.
    if (!value.isDouble() || std::trunc(value.toDouble()) != value.toDouble())
        return std::nullopt;
    return integerIn(value, LLONG_MIN, LLONG_MAX);
}

} // namespace quillory::app
