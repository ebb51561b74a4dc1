/*
 * Measures a font's ten digit advances and caches, per family, size and weight, the widest one, or
 * 0 when all digits advance alike.
 */
#include "figures.h"

#include <QFont>
#include <QFontMetricsF>

#include <algorithm>

namespace quillory::app {

QList<double> Figures::digitAdvances(const QString &family, double pixelSize, bool bold)
{
    QFont font(family);
    // Rounds to whole pixels with a floor of 1: 12.4 gives 12, and 0.3 gives 1.
    font.setPixelSize(std::max(1, int(pixelSize + 0.5)));
    font.setBold(bold);
    const QFontMetricsF metrics(font);
    QList<double> out;
    for (char c = '0'; c <= '9'; ++c)
        out << metrics.horizontalAdvance(QLatin1Char(c));
    return out;
}

double Figures::digitCell(const QString &family, double pixelSize, bool bold) const
{
    // The unrounded size is the cache key, so 12.4 and 12 are measured separately even though both
    // draw at 12 px.
    const QString key
        = family + QLatin1Char('/') + QString::number(pixelSize) + (bold ? QStringLiteral("b") : QString());
    const auto known = m_cache.constFind(key);
    if (known != m_cache.cend())
        return *known;
    const QList<double> advances = digitAdvances(family, pixelSize, bold);
    const auto [lo, hi] = std::minmax_element(advances.cbegin(), advances.cend());
    // A spread under 0.01 px counts as equal; that 0 is cached too, so the font is not measured
    // again.
    const double cell = *hi - *lo < 0.01 ? 0.0 : *hi;
    m_cache.insert(key, cell);
    return cell;
}

} // namespace quillory::app
