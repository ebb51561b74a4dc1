#pragma once

#include <QList>

namespace quillory::app {

// Geometry of the segmented track, from the labels' measured widths.
struct SegLayout {
    static constexpr double kPadding = 28; // around a label
    static constexpr double kIcon = 21; // icon plus its gap

    bool scrolling = false;
    QList<double> widths; // one per segment
    QList<double> starts; // left edge of each segment in the strip
    double total = 0; // strip width

    // Natural width = label + 28 (+ 21 with an icon). When they all fit into
    // `available` the segments share it equally; otherwise they keep their
    // natural widths and the strip scrolls.
    static SegLayout compute(const QList<double> &labelWidths, const QList<bool> &hasIcon, double available);

    struct Thumb {
        double x = 0, width = 0;
    };
    // The thumb at a fractional position, interpolated between floor and ceil.
    Thumb thumb(double position) const;
    // Position rounded and clamped to a segment index.
    int currentIndex(double position) const;
    // Scroll offset that brings segment i to the middle, clamped into 0..maxScroll.
    double scrollTarget(int index, double available, double maxScroll) const;
    // Weight of segment i under the thumb: 1 fully under it, 0 a segment away.
    static double emphasis(double position, int index);
};

} // namespace quillory::app
