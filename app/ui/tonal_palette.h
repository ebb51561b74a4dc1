#pragma once

#include <QColor>

namespace quillory::app {

// A hue and chroma from which any tone (0 = black .. 100 = white) can be
// taken. Tones are CIE L* values and chroma is CIELAB chroma: close enough to
// Material's HCT for a scheme whose key roles are fixed by the brand palette.
class TonalPalette {
public:
    TonalPalette(double hueDegrees, double chroma)
        : m_hue(hueDegrees)
        , m_chroma(chroma)
    {
    }
    static TonalPalette fromColor(const QColor &color, double chroma);

    // The colour of the given tone; chroma is reduced until it fits sRGB.
    QColor tone(double t) const;
    double hue() const { return m_hue; }
    double chroma() const { return m_chroma; }

private:
    double m_hue;
    double m_chroma;
};

// CIELAB lightness / chroma / hue (degrees) of an sRGB colour.
struct Lch {
    double l = 0, c = 0, h = 0;
};
Lch toLch(const QColor &color);

} // namespace quillory::app
