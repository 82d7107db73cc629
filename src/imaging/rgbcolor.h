#pragma once

#include <QtGlobal>

#include <cmath>

namespace Orvella {

// A colour as the program stores and compares it: R + 256·G + 65536·B
// (0x00BBGGRR). Reading outside a picture gives -1.
using RgbColor = qint32;

constexpr RgbColor NoPixel = -1;

constexpr int redOf(RgbColor c)
{
    return c & 255;
}
constexpr int greenOf(RgbColor c)
{
    return (c / 256) & 255;
}
constexpr int blueOf(RgbColor c)
{
    return (c / 65536) & 255;
}

// Builds a colour from channels already known to lie in 0..255.
constexpr RgbColor rgb(int r, int g, int b)
{
    return r + 256 * g + 65536 * b;
}

// A channel computed as a real number becomes a whole number by rounding to
// nearest with halves to even; a channel above 255 is capped at 255.
inline int roundHalfEven(double v)
{
    return static_cast<int>(std::nearbyint(v));
}
constexpr int capChannel(int v)
{
    return v > 255 ? 255 : v;
}

} // namespace Orvella
