/*
 * Computes three wooden and metal frame mouldings as relief under light. Each function fixes a
 * Layout in pixels, describes the moulding's cross-section as heights over the distance from the
 * outer edge, and hands FrameArt::relief two callbacks: one gives the surface at a point, the
 * other turns surface and normal into a colour. cut then slices the result into pieces. Inside the
 * callbacks mitred turns x, y into p.d across the band, p.t along it and p.side. Whatever varies
 * along p.t has to repeat after l.length, or the side pieces would show a joint when laid end to
 * end.
 */
#include "classicframes.h"

#include "frameart.h"
#include "framegeometry.h"
#include "framemath.h"
#include "moulding.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Orvella::FrameMaker {

namespace {

// Stops must rise, as Ramp::at takes the first one not below the value. The last lies above 1 to
// leave room for highlights; brighter values get its colour.
const Ramp Gold { { 0.0, rgb(48, 30, 10) }, { 0.22, rgb(102, 66, 22) }, { 0.42, rgb(160, 112, 40) },
    { 0.6, rgb(204, 158, 62) }, { 0.74, rgb(228, 190, 96) }, { 0.88, rgb(246, 222, 146) },
    { 1.05, rgb(255, 246, 206) } };

} // namespace

// The moulding takes 15 of the 16 pixels of margin and the sight edge the last one. Beads are
// added on top of the flat part of the profile between 7.6 and 10.
Pieces gildedWood()
{
    Layout l;
    l.margin = 16;
    l.length = 30;
    l.corner = 16;
    FrameArt art(l);
    const Profile profile { { 0.0, 0.0 }, { 0.6, 1.0 }, { 1.5, 2.2 }, { 2.6, 3.2 }, { 3.6, 3.1 },
        { 4.6, 2.2 }, { 5.4, 1.6 }, { 6.3, 1.45 }, { 7.2, 1.9 }, { 7.6, 1.9 }, { 10.0, 1.9 },
        { 10.4, 2.1 }, { 12.4, 1.7 }, { 13.0, 1.8 }, { 13.9, 2.6 }, { 14.6, 2.3 }, { 15.0, 1.4 } };
    const TileNoise wear(41, 6, 3, 3);
    // The piece length in subsamples, the unit in which the specks below repeat.
    const int period = l.length * FrameArt::Scale;

    art.relief(
        [&](double x, double y) {
            const BandPoint p = mitred(l, x, y);
            if (p.d >= 15.0)
                return sightEdge(p.d - 15.0, rgb(46, 28, 12));
            Surface s;
            s.height = profile.at(p.d);
            s.specular = 0.55;
            s.shininess = 26;
            // Beads: a row of half spheres, ten to a piece.
            if (p.d > 7.3 && p.d < 10.3) {
                // Distance along from the middle of the nearest bead, -1.5 to 1.5: p.t = 7 gives
                // 1.0 - 1.5 = -0.5. The spacing of 3 must divide l.length, here ten times, so that
                // no bead is cut at a joint.
                const double along = fract(p.t / 3.0) * 3.0 - 1.5;
                // Squared distance from the bead's centre in units of its radius, 1.4. At the
                // limits 7.3 and 10.3 it is already above 1, so the beads rise without a step at
                // the edge of their strip.
                const double r2 = (square(along) + square((p.d - 8.8) * 1.05)) / square(1.4);
                // Between beads 1 - r2 is negative, and max keeps it from the square root.
                s.height += 1.3 * std::sqrt(std::max(0.0, 1.0 - r2));
                s.ambient = 0.72 + 0.28 * std::clamp(1.4 - r2, 0.0, 1.0);
            }
            // Multiplied rather than set, so it adds to the darkening between the beads.
            s.ambient *= 1.0 - 0.3 * hump(p.d, 4.4, 7.4); // the cove
            s.ambient *= 1.0 - 0.25 * hump(p.d, 12.0, 13.2);
            // Old gilding: rubbed through to warm bole on the high edges, slightly uneven.
            const int ix = int(std::floor(x * FrameArt::Scale));
            const int iy = int(std::floor(y * FrameArt::Scale));
            // Wrapping by the period gives the same speck one piece length further on.
            const double speck = hashUnit(42, floorMod(ix, period), floorMod(iy, period));
            s.tone = 0.06 * (wear.at(p.t / l.length, p.d / l.margin) - 0.5) + 0.03 * (speck - 0.5);
            if (p.d < 0.8)
                s.tone -= 0.12;
            return s;
        },
        [&](const Surface &s, Vec3 n) { return shadeMetal(Gold, s, n); });
    return art.cut();
}

// Flat shading with a wood colour worked out per point. Grain, fibres, pores and flecks darken or
// lighten the same colour one after another, so their factors multiply.
Pieces darkWalnut()
{
    Layout l;
    l.margin = 14;
    l.length = 30;
    l.corner = 14;
    FrameArt art(l);
    const Profile profile { { 0.0, 0.0 }, { 0.7, 1.5 }, { 1.6, 2.5 }, { 2.6, 2.7 }, { 3.3, 2.5 },
        { 6.5, 1.75 }, { 10.2, 0.9 }, { 10.7, 0.85 }, { 11.4, 1.35 }, { 12.2, 1.4 }, { 12.9, 0.8 },
        { 13.2, 0.7 } };
    std::vector<WoodGrain> grains;
    // One pair of noises per side with its own seeds, so the four sides do not show the same
    // board. p.side is the index and has to stay within 0 to 3.
    for (quint32 i = 0; i < 4; ++i)
        grains.push_back({ TileNoise(51 + i, 2, 2, 3), TileNoise(61 + i, 6, 2, 2), 0.22, 1.0 });
    const TileNoise fibres(66, 3, 2 * 14, 2);
    const int period = l.length * FrameArt::Scale;

    art.relief(
        [&](double x, double y) {
            const BandPoint p = mitred(l, x, y);
            if (p.d >= 13.2)
                return sightEdge(p.d - 13.2, rgb(26, 15, 9));
            Surface s;
            s.height = profile.at(p.d);
            const double grain = grains[size_t(p.side)].at(p.t, p.d, l.length, l.margin);
            Rgb wood = mix(rgb(34, 20, 12), rgb(80, 51, 30), grain);
            wood = wood * (0.88 + 0.24 * fibres.at(p.t / l.length, p.d / l.margin));
            // Open pores: short dark dashes along the grain.
            const int along = int(std::floor(p.t / 2.5));
            const int across = int(std::floor(p.d * 2.0));
            // Pores sit in cells 2.5 pixels long and half a pixel wide. l.length * 2 / 5 is the 12
            // cells in a piece of 30, so p.t = 31 falls in cell 12, wrapped to 0, the same as p.t
            // = 1. A length that is no multiple of 5 would break the repeat.
            if (hashUnit(70 + quint32(p.side), floorMod(along, l.length * 2 / 5), across) < 0.07)
                wood = wood * 0.72;
            const int ix = int(std::floor(x * FrameArt::Scale));
            const int iy = int(std::floor(y * FrameArt::Scale));
            wood = wood * (0.96 + 0.08 * hashUnit(71, floorMod(ix, period), floorMod(iy, period)));
            s.albedo = wood;
            s.specular = 0.22;
            s.shininess = 22;
            s.ambient = 1.0 - 0.2 * hump(p.d, 10.0, 11.2);
            return s;
        },
        [](const Surface &s, Vec3 n) {
            // Oiled wood: the light deepens rather than whitens it.
            const Rgb lit = shadeMatte(s, n);
            // Surfaces marked unlit keep their colour and skip the gain.
            return s.unlit ? lit : lit * 1.18;
        });
    return art.cut();
}

// Works like gildedWood with a grey ramp, but here the shading callback also reads the ambient
// value, to tint the hollows.
Pieces silverLeaf()
{
    Layout l;
    l.margin = 14;
    l.length = 30;
    l.corner = 14;
    FrameArt art(l);
    const Profile profile { { 0.0, 0.0 }, { 0.7, 1.3 }, { 1.4, 1.7 }, { 2.4, 1.7 }, { 2.9, 1.0 },
        { 3.6, 0.9 }, { 7.4, 3.3 }, { 10.6, 1.3 }, { 11.0, 1.1 }, { 12.9, 1.1 }, { 13.1, 0.6 } };
    const Ramp silver { { 0.0, rgb(30, 30, 32) }, { 0.25, rgb(78, 78, 80) },
        { 0.5, rgb(136, 137, 140) }, { 0.65, rgb(174, 176, 179) }, { 0.8, rgb(212, 214, 216) },
        { 0.95, rgb(240, 241, 242) }, { 1.1, rgb(255, 255, 255) } };
    const TileNoise tarnish(81, 4, 2, 3);

    art.relief(
        [&](double x, double y) {
            const BandPoint p = mitred(l, x, y);
            if (p.d >= 13.1)
                return sightEdge(p.d - 13.1, rgb(26, 26, 30));
            Surface s;
            s.height = profile.at(p.d);
            // A twisted rope along the inner edge, ten turns to a piece.
            if (p.d > 11.0 && p.d < 12.9) {
                // The 1.3 makes the strands lean: one pixel further in shifts the pattern 1.3
                // pixels along. At p.t = 6 and p.d = 12 the sum is 7.3 / 3, leaving 0.43, near the
                // top of a strand. The turn length of 3 has to divide l.length.
                const double twist = fract((p.t + (p.d - 11.0) * 1.3) / 3.0);
                // twist stays within 0 to 1, so the sine is not negative and its square root below
                // is defined.
                const double strand = std::sin(Pi * twist);
                s.height += 0.8 * std::sqrt(strand) * hump(p.d, 10.9, 13.0);
                s.ambient = 0.7 + 0.3 * strand;
            }
            s.ambient *= 1.0 - 0.25 * hump(p.d, 2.6, 4.4);
            // Squares of leaf laid slightly unevenly, and tarnish gathering in the hollows.
            const int leafAlong = floorMod(int(std::floor(p.t / 10.0)), 3);
            const int leafAcross = int(std::floor(p.d / 7.0));
            s.tone = 0.025 * (hashUnit(82 + quint32(p.side), leafAlong, leafAcross) - 0.5)
                + 0.05 * (tarnish.at(p.t / l.length, p.d / l.margin) - 0.5);
            s.specular = 0.5;
            s.shininess = 30;
            return s;
        },
        [&](const Surface &s, Vec3 n) {
            Rgb c = shadeMetal(silver, s, n);
            // The darker the hollow, the stronger the tint: ambient 1 leaves the silver as it is,
            // 0.7 mixes in 30 percent.
            if (!s.unlit)
                c = mix(c, c * rgb(236, 224, 200), 1.0 - s.ambient); // warm tarnish in hollows
            return c;
        });
    return art.cut();
}

} // namespace Orvella::FrameMaker
