#include "modernframes.h"

#include "frameart.h"
#include "framegeometry.h"
#include "framemath.h"
#include "moulding.h"
#include "ornaments.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace Orvella::FrameMaker {

namespace {

// Stocking stitch as seen on the right side of the work: columns of V-shaped stitches,
// each leg a plump strand brightest along its middle. 0 in the gaps, 1 on a strand's top.
constexpr double StitchWidth = 6.0;
constexpr double StitchHeight = 5.0;

// The light on knitted yarn at a canvas point, 0 in the gaps between strands; legId names
// the strand, for giving each its own slight unevenness.
double knitLight(double x, double y, int *legId)
{
    constexpr double HalfLength = 3.3;
    constexpr double HalfWidth = 1.3;
    constexpr double Lean = 0.5; // legs lean in towards the column's middle going down
    const int col = int(std::floor(x / StitchWidth));
    const int row = int(std::floor(y / StitchHeight));
    const double norm = std::hypot(Lean, 1.0);
    double best = 0.0;
    double bestAlong = 0.0;
    double bestAcross = 0.0;
    double bestLean = 0.0;
    for (int dc = -1; dc <= 1; ++dc) {
        const double cx = x - (col + dc) * StitchWidth;
        for (int dr = -1; dr <= 1; ++dr) {
            const double ly = y - (row + dr) * StitchHeight - 2.5;
            for (int leg = 0; leg < 2; ++leg) {
                const double lean = leg == 0 ? Lean : -Lean;
                const double lx = leg == 0 ? cx - 1.6 : cx - (StitchWidth - 1.6);
                const double along = (lx * lean + ly) / norm;
                const double across = (lx - ly * lean) / norm;
                const double q = 1.0 - square(along / HalfLength) - square(across / HalfWidth);
                if (q > best) {
                    best = q;
                    bestAlong = along;
                    bestAcross = across;
                    bestLean = lean;
                    *legId = ((row + dr) * 2 + leg) * 7919 + (col + dc);
                }
            }
        }
    }
    if (best <= 0.0)
        return 0.0;
    // The strand is a rounded dome: light it as one.
    const double root = std::sqrt(std::max(best, 0.05));
    constexpr double Rise = 1.3;
    const double dAlong = -bestAlong / (HalfLength * HalfLength * root) * Rise;
    const double dAcross = -bestAcross / (HalfWidth * HalfWidth * root) * Rise;
    const double gx = (dAlong * bestLean + dAcross) / norm;
    const double gy = (dAlong - dAcross * bestLean) / norm;
    const double light = 0.3 + 0.7 * diffuseOf(normalised({ -gx, -gy, 1.0 }));
    return light * smoothstep(0.0, 0.45, std::sqrt(best));
}

} // namespace

Pieces knitRoses()
{
    Layout l;
    l.margin = 16;
    l.length = 30;
    l.corner = 24;
    FrameArt art(l);
    const double m = l.margin;
    const double cordIn = m - 3.4; // the twisted cord trimming the inner edge
    const double cordOut = m - 1.0;
    const int period = l.length * FrameArt::Scale;
    const Rgb cream = rgb(248, 239, 219);
    const Rgb gap = rgb(156, 134, 108);

    art.fillBand([&](double x, double y) {
        const BandPoint p = mitred(l, x, y);
        if (p.d >= cordOut)
            return mix(rgb(70, 40, 36), rgb(40, 24, 22), (p.d - cordOut));
        if (p.d >= cordIn) {
            // Two plies twisting round each other: bright diagonal strands, dark between.
            const double u = (p.d - cordIn) / (cordOut - cordIn);
            const double twist = fract((p.t + (p.d - cordIn) * 1.1) / 3.0);
            const double strand = std::sin(Pi * twist);
            const double round = std::sin(Pi * u);
            return mix(rgb(96, 22, 40), rgb(226, 96, 118), strand * (0.35 + 0.65 * round));
        }
        int leg = 0;
        const double yarn = knitLight(x, y, &leg);
        // Hand-knit unevenness per leg, and fuzz, both repeating with the piece length.
        const int ix = int(std::floor(x * FrameArt::Scale));
        const int iy = int(std::floor(y * FrameArt::Scale));
        const double fuzz = hashUnit(11, floorMod(ix, period), floorMod(iy, period)) - 0.5;
        const double unevenness = hashUnit(12, floorMod(leg, 997)) - 0.5;
        Rgb c = mix(gap, cream, yarn * (1.0 + 0.1 * unevenness) + 0.08 * fuzz);
        if (p.d < 1.0)
            c = c * (0.82 + 0.18 * p.d); // the cast-on edge rolls away
        return c;
    });

    QPainter p;
    FrameArt::begin(p, art.band());
    const double roseDepth = cordIn / 2 + 0.2;
    for (Side side : AllSides) {
        for (int k = 0; k < 3; ++k) {
            const double t = l.length * (k + 0.5);
            for (double direction : { -1.0, 1.0 }) {
                const QPointF base = toCanvas(l, side, t + direction * 2.5, roseDepth + 0.6);
                const double angle = toCanvasAngle(side, direction > 0 ? -0.35 : Pi + 0.35);
                drawLeaf(p, base, angle, 5.5, 3.2, rgb(130, 180, 80), rgb(38, 96, 40));
            }
            drawRose(p, toCanvas(l, side, t, roseDepth), 4.2, RedRose);
        }
    }
    p.end();

    // Corner posies spilling a little over the picture.
    FrameArt::begin(p, art.overlay());
    for (const CornerPlace &corner : cornerPlaces(l)) {
        const auto leaf = [&](double x, double y, double angle, double length, double width) {
            drawLeaf(p, atCorner(corner, x, y), atCornerAngle(corner, angle), length, width,
                rgb(136, 186, 84), rgb(34, 90, 38));
        };
        leaf(13, 13, Pi / 4, 10.5, 5.0);
        leaf(14, 12, 0.18, 8.5, 4.0);
        leaf(12, 14, Pi / 2 - 0.18, 8.5, 4.0);
        leaf(8, 8, -Pi * 0.75, 5.0, 3.0);
        drawRose(p, atCorner(corner, 19.6, 7.6), 3.7, PinkRose);
        drawRose(p, atCorner(corner, 7.6, 19.6), 3.7, PinkRose);
        drawRose(p, atCorner(corner, 12.2, 12.2), 5.4, RedRose);
    }
    p.end();
    return art.cut();
}

Pieces brushedSteel()
{
    Layout l;
    l.margin = 11;
    l.length = 30;
    l.corner = 11;
    FrameArt art(l);
    // A broad flat face between a rounded outer edge and a chamfer down to the picture.
    const Profile profile { { 0.0, 0.0 }, { 0.7, 1.3 }, { 1.7, 2.0 }, { 5.0, 2.08 }, { 8.2, 2.0 },
        { 9.3, 1.2 }, { 9.7, 1.15 }, { 10.2, 0.8 } };
    const std::array<TileNoise, 4> streaks { TileNoise(21, 2, 11, 2), TileNoise(22, 2, 11, 2),
        TileNoise(23, 2, 11, 2), TileNoise(24, 2, 11, 2) };
    const Ramp steel { { 0.0, rgb(20, 22, 27) }, { 0.3, rgb(56, 61, 70) },
        { 0.5, rgb(98, 104, 115) }, { 0.64, rgb(138, 144, 155) }, { 0.8, rgb(190, 195, 204) },
        { 0.95, rgb(234, 237, 243) }, { 1.1, rgb(255, 255, 255) } };
    // Each side's face mirrors a different part of the room: the mitres show.
    const std::array<double, 4> sheen { 0.07, 0.02, -0.08, -0.03 };

    art.relief(
        [&](double x, double y) {
            const BandPoint p = mitred(l, x, y);
            if (p.d >= 10.2)
                return sightEdge(p.d - 10.2, rgb(20, 22, 26));
            Surface s;
            s.height = profile.at(p.d);
            const double streak = streaks[size_t(p.side)].at(p.t / l.length, p.d / l.margin);
            s.tone = 0.26 * (streak - 0.5) + sheen[size_t(p.side)];
            s.specular = 0.6;
            s.shininess = 40;
            return s;
        },
        [&](const Surface &s, Vec3 n) { return shadeMetal(steel, s, n); });
    return art.cut();
}

Pieces simpleMat()
{
    Layout l;
    l.margin = 14;
    l.length = 30;
    l.corner = 14;
    FrameArt art(l);
    const Profile blackEdge { { 0.0, 0.2 }, { 0.7, 1.15 }, { 1.3, 1.25 }, { 2.0, 1.2 } };
    const TileNoise paper(31, 8, 8, 3);
    const int period = l.length * FrameArt::Scale;

    art.relief(
        [&](double x, double y) {
            const BandPoint p = mitred(l, x, y);
            Surface s;
            if (p.d < 2.0) {
                s.height = blackEdge.at(p.d);
                s.albedo = rgb(30, 30, 33);
                s.specular = 0.35;
                s.shininess = 25;
                return s;
            }
            const int ix = int(std::floor(x * FrameArt::Scale));
            const int iy = int(std::floor(y * FrameArt::Scale));
            const double grain = hashUnit(32, floorMod(ix, period), floorMod(iy, period)) - 0.5;
            const double mottle = paper.at(x / l.length, y / l.length) - 0.5;
            const double texture = 1.0 + 0.012 * grain + 0.03 * mottle;
            s.albedo = rgb(241, 235, 221) * texture;
            s.height = 0.5;
            if (p.d >= 10.0 && p.d < 11.0)
                s.albedo = rgb(92, 80, 70); // the ruled line
            if (p.d >= 12.5) {
                // The bevelled cut through the mat, white core sloping down to the picture.
                s.height = 0.5 - (p.d - 12.5) * 0.9;
                s.albedo = rgb(252, 251, 247) * (1.0 + 0.01 * grain);
            }
            // A faint shadow of the raised black edge falls on the mat.
            s.ambient = 1.0 - 0.12 * (1.0 - smoothstep(2.0, 3.2, p.d));
            return s;
        },
        shadeMatte);
    return art.cut();
}

} // namespace Orvella::FrameMaker
