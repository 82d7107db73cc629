#pragma once

// The rules every effect follows.
//
// - An effect takes its pictures, its parameters and, where it can be
//   stopped, a stop check; never a whole job. It changes the working picture
//   (Picture1) in place; the coloured border and the frame also make it
//   larger. Its parameters are worked out from the settings afresh for every
//   run, held to the ranges of settingsranges.h; it keeps no state between runs.
// - Validate, then loop: an effect reads and checks its settings and sizes
//   first, then runs its pixel loops over rows with direct memory access.
//   Loops keep the exact pixel order and ranges of the effect's definition;
//   points outside the picture are skipped, which is what reading -1 and
//   ignoring the write would do.
// - Channel arithmetic is exact to the program's long-standing results: a
//   channel computed as a real number becomes whole by rounding to nearest,
//   halves to even; red and green are computed in double precision and blue
//   in single precision where an effect says so; a colour caps channels above
//   255, and an effect whose formula can fall below 0 clamps at 0 itself.
// - A per-pixel formula is a small pure function that tests call directly.
// - Effects that may be stopped look at their StopCheck at their stop points
//   and return at once; the others run to the end.
// - Effects run on the job's thread (a worker thread in a folder run) and
//   never show anything themselves: trouble goes to the host they are given.

#include "imaging/rgbcolor.h"

#include <cmath>

namespace Orvella::EffectMath {

// Rounding, halves to even, of a channel computed in double or in single
// precision. The same as std::nearbyint in the default rounding mode, but
// that is a library call on the baseline x86-64 instruction set, once per
// channel of every pixel: adding and taking away 1.5 × 2^52 (2^23 in single
// precision) leaves no fraction bits, so the sum is rounded to a whole number
// by the addition itself. Exact for channel values (|v| < 2^22).
inline int roundChannel(double v)
{
    constexpr double Shift = 6755399441055744.0; // 1.5 × 2^52
    return int((v + Shift) - Shift);
}
inline int roundChannel(float v)
{
    constexpr float Shift = 12582912.0f; // 1.5 × 2^23
    return int((v + Shift) - Shift);
}

constexpr int clampChannel(int v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// A colour from channels that cannot fall below 0: those above 255 are capped.
constexpr RgbColor cappedColor(int r, int g, int b)
{
    return rgb(capChannel(r), capChannel(g), capChannel(b));
}

// A colour from channels that may leave 0..255 either way.
constexpr RgbColor clampedColor(int r, int g, int b)
{
    return rgb(clampChannel(r), clampChannel(g), clampChannel(b));
}

} // namespace Orvella::EffectMath
