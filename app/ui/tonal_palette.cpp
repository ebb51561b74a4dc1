/*
 * Converts between sRGB colours and CIELAB lightness, chroma and hue, and derives palette tones
 * from a fixed hue and chroma. toLch goes from sRGB through linear RGB, XYZ and Lab to polar form.
 * tone runs the reverse for a given L*, and when the requested chroma leaves the sRGB gamut it
 * bisects for the largest chroma that fits.
 */
#include "tonal_palette.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quillory::app {
namespace {
// D65 white point.
constexpr double kXn = 0.95047, kYn = 1.0, kZn = 1.08883;

double toLinear(double c)
{
    // The sRGB transfer function: a linear segment near black and a 2.4 power above it.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double fromLinear(double c)
{
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

double labF(double t)
{
    constexpr double e = 216.0 / 24389.0, k = 24389.0 / 27.0;
    // CIELAB's f: a cube root above the threshold and a linear segment below it, avoiding the
    // steep slope near zero.
    return t > e ? std::cbrt(t) : (k * t + 16.0) / 116.0;
}

double labFInv(double f)
{
    constexpr double e = 216.0 / 24389.0, k = 24389.0 / 27.0;
    const double f3 = f * f * f;
    // Inverse of labF; the threshold is tested on f cubed so that both branches meet.
    return f3 > e ? f3 : (116.0 * f - 16.0) / k;
}

// Linear sRGB of a CIELAB colour; components may fall outside 0..1.
void labToLinearRgb(double l, double a, double b, double rgb[3])
{
    const double fy = (l + 16.0) / 116.0;
    const double fx = fy + a / 500.0;
    const double fz = fy - b / 200.0;
    const double x = kXn * labFInv(fx), y = kYn * labFInv(fy), z = kZn * labFInv(fz);
    // The XYZ to linear sRGB matrix for the D65 white point.
    rgb[0] = 3.2404542 * x - 1.5371385 * y - 0.4985314 * z;
    rgb[1] = -0.9692660 * x + 1.8760108 * y + 0.0415560 * z;
    rgb[2] = 0.0556434 * x - 0.2040259 * y + 1.0572252 * z;
}

bool inGamut(const double rgb[3])
{
    // A small tolerance so that rounding does not reject a colour lying on the gamut boundary.
    constexpr double eps = 1e-4;
    return std::all_of(rgb, rgb + 3, [](double c) { return c >= -eps && c <= 1.0 + eps; });
}
} // namespace

Lch toLch(const QColor &color)
{
    const double r = toLinear(color.redF()), g = toLinear(color.greenF()), b = toLinear(color.blueF());
    const double x = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b;
    const double fx = labF(x / kXn), fy = labF(y / kYn), fz = labF(z / kZn);
    const double l = 116.0 * fy - 16.0, a = 500.0 * (fx - fy), bb = 200.0 * (fy - fz);
    // Hue in degrees, shifted from -180..180 into 0..360.
    double h = std::atan2(bb, a) * 180.0 / std::numbers::pi;
    if (h < 0)
        h += 360.0;
    return {l, std::hypot(a, bb), h};
}

TonalPalette TonalPalette::fromColor(const QColor &color, double chroma)
{
    return TonalPalette(toLch(color).h, chroma);
}

QColor TonalPalette::tone(double t) const
{
    const double l = std::clamp(t, 0.0, 100.0);
    const double rad = m_hue * std::numbers::pi / 180.0;
    double rgb[3];
    // Largest chroma up to the palette's that stays inside sRGB.
    double lo = 0.0, hi = m_chroma;
    labToLinearRgb(l, hi * std::cos(rad), hi * std::sin(rad), rgb);
    if (!inGamut(rgb)) {
        // 24 halvings narrow the chroma interval to m_chroma / 2^24; lo only ever takes in-gamut
        // values, starting from grey at 0.
        for (int i = 0; i < 24; ++i) {
            const double mid = (lo + hi) / 2.0;
            labToLinearRgb(l, mid * std::cos(rad), mid * std::sin(rad), rgb);
            (inGamut(rgb) ? lo : hi) = mid;
        }
        labToLinearRgb(l, lo * std::cos(rad), lo * std::sin(rad), rgb);
    }
    // Clamping before and after the transfer keeps components that the tolerance let slightly out
    // of range inside 0..1.
    auto channel = [](double c) { return std::clamp(fromLinear(std::clamp(c, 0.0, 1.0)), 0.0, 1.0); };
    return QColor::fromRgbF(float(channel(rgb[0])), float(channel(rgb[1])), float(channel(rgb[2])));
}

} // namespace quillory::app
