/*
 * Turns measured label widths into segment widths and left edges for a segmented strip, then
 * answers geometric questions about a fractional selection position over that layout. compute
 * fills widths, starts and total. thumb, currentIndex and scrollTarget read those lists back, so
 * they need starts and widths of equal length, as compute produces. emphasis uses only the
 * position and index.
 */
#include "seg_layout.h"

#include <algorithm>
#include <cmath>

namespace quillory::app {

SegLayout SegLayout::compute(const QList<double> &labelWidths, const QList<bool> &hasIcon, double available)
{
    SegLayout layout;
    const int n = int(labelWidths.size());
    if (n == 0)
        return layout;
    QList<double> natural;
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        // hasIcon.value(i) yields false past the list's end, so a shorter icon list means no icons
        // for the rest; e.g. label 60 with an icon gives 60 + 28 + 21 = 109.
        const double w = labelWidths[i] + kPadding + (hasIcon.value(i) ? kIcon : 0.0);
        natural << w;
        sum += w;
    }
    layout.scrolling = sum > available;
    // Example: natural widths 109 and 88 sum to 197; with available 300 each segment gets 150,
    // with available 150 the strip scrolls and keeps 109 and 88.
    layout.widths = layout.scrolling ? natural : QList<double>(n, available / n);
    double x = 0;
    for (double w : layout.widths) {
        layout.starts << x;
        x += w;
    }
    layout.total = x;
    return layout;
}

SegLayout::Thumb SegLayout::thumb(double position) const
{
    const int n = int(widths.size());
    if (n == 0)
        return {};
    // Example: position 1.25 gives lo 1, hi 2, f 0.25, so the thumb sits a quarter of the way from
    // segment 1's edge and width to segment 2's; past either end both indices clamp to one segment
    // and f no longer changes anything.
    const int lo = std::clamp(int(std::floor(position)), 0, n - 1);
    const int hi = std::clamp(int(std::ceil(position)), 0, n - 1);
    const double f = std::clamp(position - lo, 0.0, 1.0);
    return {starts[lo] + (starts[hi] - starts[lo]) * f, widths[lo] + (widths[hi] - widths[lo]) * f};
}

int SegLayout::currentIndex(double position) const
{
    const int n = int(widths.size());
    // lround rounds halves away from zero, so 1.5 selects segment 2; an empty layout gives -1.
    return n == 0 ? -1 : std::clamp(int(std::lround(position)), 0, n - 1);
}

double SegLayout::scrollTarget(int index, double available, double maxScroll) const
{
    if (index < 0 || index >= widths.size())
        return 0;
    // Centres the segment: its midpoint minus half the viewport; a negative maxScroll collapses
    // the range to 0.
    const double target = starts[index] + widths[index] / 2 - available / 2;
    return std::clamp(target, 0.0, std::max(0.0, maxScroll));
}

double SegLayout::emphasis(double position, int index)
{
    // Example: position 2.3 gives segment 2 a weight of 0.7, segment 3 a weight of 0.3 and segment
    // 1 a weight of 0 after clamping.
    return std::clamp(1.0 - std::abs(position - index), 0.0, 1.0);
}

} // namespace quillory::app
