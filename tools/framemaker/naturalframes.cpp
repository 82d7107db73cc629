/*
 * Builds three frames from natural materials: lashed bamboo canes, weathered boards with corner
 * blocks, and ivy. Each function fills in a Layout, paints the band of a FrameArt made from it,
 * and returns the pieces from cut(). Bamboo and driftwood describe a lit surface point by point
 * through relief(), while ivy fills a flat background and paints leaves over it. Patterns along a
 * side must repeat with the layout's length, so noise is sampled at t / length and hashed cells
 * are wrapped with floorMod. Painting on the band has to follow the fill or relief that forms its
 * ground.
 */
#include "naturalframes.h"

#include "frameart.h"
#include "framegeometry.h"
#include "framemath.h"
#include "moulding.h"
#include "ornaments.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace Orvella::FrameMaker {

Pieces bamboo()
{
    Layout l;
    l.margin = 14;
    l.length = 30;
    l.corner = 17; // takes in the top cane's shadow falling on the side canes
    FrameArt art(l);
    const double c = l.canvas();
    const double m = l.margin;
    // Leaves 1.3 of the 14 pixel margin for the shadow strip between the cane and the picture.
    const double cane = m - 1.3; // diameter
    const double radius = cane / 2;
    const double endGap = 1.6; // the horizontal canes stop this short of the canvas edge
    const std::array<TileNoise, 4> streaks { TileNoise(91, 2, 24, 2), TileNoise(92, 2, 24, 2),
        TileNoise(93, 2, 24, 2), TileNoise(94, 2, 24, 2) };

    // A cane lying along a side: round, with a node ring every piece length.
    const auto caneSurface = [&](Side side, double t, double d, double base, double capRound) {
        Surface s;
        // -1 at the outer edge, 0 along the middle and 1 at the inner edge. The circle formula
        // below turns it into the cane's roundness, and its max keeps a rounding error at the
        // edges from reaching the square root as a negative.
        const double across = (d - radius) / radius;
        const double round = std::sqrt(std::max(0.0, 1.0 - across * across)) * capRound;
        // Signed distance to the nearest node, with nodes at t = 22 and every piece length from
        // there. For t = 50 it is 28 - 30 * 1 = -2, two pixels before the node at 52.
        const double node = t - 22.0 - l.length * std::floor((t - 22.0) / l.length + 0.5);
        const double ridge = std::exp(-square(node / 0.7));
        // A broad, faint swelling and a narrow ridge together form the node. Both are multiplied
        // by round, so they die away at the cane's edges and at a rounded end.
        s.height = base + radius * 0.8 * round * (1.0 + 0.06 * std::exp(-square(node / 2.5)))
            + 0.45 * ridge * round;
        // Each side has its own noise, so the four canes do not look alike.
        const double streak = streaks[size_t(side)].at(t / l.length, d / m);
        Rgb colour = mix(rgb(188, 150, 80), rgb(226, 196, 122), streak);
        colour = mix(colour, rgb(150, 140, 78), 0.5 * std::exp(-square(node / 3.0)));
        if (node > -1.3 && node < -0.4)
            colour = colour * 0.62; // the dark ring under the node's lip
        // Dark specks on cells two thirds of a pixel wide, about one cell in fifty. The wrap at 45
        // cells equals 30 pixels, which makes the specks repeat with the piece.
        if (hashUnit(95 + quint32(side), floorMod(int(std::floor(t * 1.5)), l.length * 3 / 2),
                int(std::floor(d * 1.5)))
            < 0.02)
            colour = colour * 0.8;
        s.albedo = colour;
        s.specular = 0.32;
        s.shininess = 28;
        return s;
    };
    // Dividing by the strip's width of 1.3 stretches sightEdge's fade over the whole strip.
    const auto shadowStrip = [&](double into) { return sightEdge(into / 1.3, rgb(44, 34, 20)); };

    art.relief(
        [&](double x, double y) {
            // The top and bottom canes lie over the side canes and stop just short of the
            // canvas edge, their cut ends rounded off.
            const double endDist = std::min(x, c - x) - endGap;
            // A quarter circle over the last pixel of the cane: 0 at the tip, 0.87 half a pixel in
            // and 1 from one pixel on.
            const double capRound
                = endDist < 1.0 ? std::sqrt(std::max(0.0, 1.0 - square(1.0 - endDist))) : 1.0;
            // Tested before the side canes, so the horizontal canes win the corners. Their base of
            // one radius lifts them above the side canes, whose base is 0. Subtracting the margin
            // makes t start at the picture's edge and go negative in the corner.
            if (endDist > 0.0 && y < cane)
                return caneSurface(Side::Top, x - m, y, radius, capRound);
            // Measured from the bottom edge, so that d again runs from the outside in.
            if (endDist > 0.0 && y > c - cane)
                return caneSurface(Side::Bottom, x - m, c - y, radius, capRound);
            if (x < m || x > c - m) {
                const bool left = x < m;
                const double d = left ? x : c - x;
                if (d >= cane)
                    return shadowStrip(d - cane);
                Surface s = caneSurface(left ? Side::Left : Side::Right, y - m, d, 0.0, 1.0);
                // The top cane's shadow falls down over the side cane.
                s.ambient *= 0.5 + 0.5 * smoothstep(cane - 0.3, cane + 3.2, y);
                // A shorter, weaker shade, 1.2 pixels long, where the side cane meets the bottom
                // one.
                s.ambient *= 0.6 + 0.4 * smoothstep(0.0, 1.2, (c - cane) - y);
                return s;
            }
            return shadowStrip(y < m ? y - cane : (c - y) - cane);
        },
        shadeMatte);

    // Twine lashed crosswise over each corner, where the canes meet.
    QPainter p;
    FrameArt::begin(p, art.band());
    for (const CornerPlace &corner : cornerPlaces(l)) {
        // The first band runs outwards to inwards along the corner's diagonal and the second
        // crosses it, both centred on (6.5, 6.5).
        for (int band = 0; band < 2; ++band) {
            for (int turn = 0; turn < 2; ++turn) {
                // Moves the two turns 0.75 either way in both coordinates, at right angles to
                // their band, so they lie about 2.1 pixels apart.
                const double shift = (turn - 0.5) * 1.5;
                const QPointF from = band == 0 ? atCorner(corner, 3.0 + shift, 3.0 - shift)
                                               : atCorner(corner, 3.0 - shift, 10.0 - shift);
                const QPointF to = band == 0 ? atCorner(corner, 10.0 + shift, 10.0 - shift)
                                             : atCorner(corner, 10.0 - shift, 3.0 - shift);
                // Three strokes make one round cord: a translucent shadow, the body, then a thin
                // highlight, in that order. The offsets are in canvas directions, not corner ones,
                // so the light comes from the upper left at all four corners.
                p.setPen(QPen(QColor(50, 32, 14, 140), 1.4, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(from + QPointF(0.3, 0.45), to + QPointF(0.3, 0.45));
                p.setPen(QPen(QColor(146, 104, 58), 1.0, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(from, to);
                p.setPen(QPen(QColor(222, 186, 130, 210), 0.35, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(from + QPointF(-0.15, -0.2), to + QPointF(-0.15, -0.2));
            }
        }
    }
    p.end();
    return art.cut();
}

Pieces driftwood()
{
    Layout l;
    l.margin = 15;
    l.length = 60;
    l.corner = 18; // takes in the shadows the corner blocks cast on the boards
    FrameArt art(l);
    const double c = l.canvas();
    const double m = l.margin;
    // Ends at depth 14.1; the rest of the 15 pixel margin is the dark sight edge.
    const Profile board { { 0.0, 0.0 }, { 0.8, 1.3 }, { 2.2, 2.0 }, { 12.0, 2.0 }, { 13.4, 1.3 },
        { 14.1, 0.6 } };
    std::vector<WoodGrain> grains;
    // Seeds differ per side, so no two boards share their grain.
    for (quint32 i = 0; i < 4; ++i)
        grains.push_back({ TileNoise(101 + i, 2, 2, 3), TileNoise(111 + i, 5, 2, 2), 0.2, 0.9 });
    const WoodGrain blockGrain { TileNoise(105, 1, 1, 3), TileNoise(115, 2, 1, 2), 0.3, 0.6 };
    // Three cells along and thirty across make streaks about 20 pixels long and half a pixel wide.
    const TileNoise fibres(126, 3, 2 * 15, 2);
    // A few long cracks per piece along each board, split along the grain.
    struct Crack
    {
        double t, length, d;
    };
    std::array<std::vector<Crack>, 4> cracks;
    // One generator serves all four sides in turn, so changing the number of cracks on one side
    // moves those of the sides after it. No crack is longer than 34 pixels, well short of the 60
    // pixel piece, so each leaves sound wood before it repeats.
    Rng crackRng(127);
    for (auto &sideCracks : cracks)
        for (int i = 0; i < 2; ++i)
            sideCracks.push_back(
                { crackRng.range(0, l.length), crackRng.range(14, 34), crackRng.range(3.5, 11.5) });
    const std::array<TileNoise, 4> weather { TileNoise(121, 3, 2, 3), TileNoise(122, 3, 2, 3),
        TileNoise(123, 3, 2, 3), TileNoise(124, 3, 2, 3) };
    const int period = l.length * FrameArt::Scale;

    const auto boardSurface = [&](Side side, double t, double d, double x, double y, double lift) {
        if (d >= 14.1)
            return sightEdge(d - 14.1, rgb(40, 36, 32));
        Surface s;
        const double grain = grains[size_t(side)].at(t, d, l.length, l.margin);
        const double patch = weather[size_t(side)].at(t / l.length, d / m);
        // Soft wood eroded away between the hard grain lines, which stand proud.
        const double fibre = fibres.at(t / l.length, d / m);
        s.height = board.at(d) + lift - 0.35 * (1.0 - grain) - 0.25 * fibre;
        double split = 0.0;
        for (const Crack &crack : cracks[size_t(side)]) {
            // Distance past the crack's start, wrapped into one piece length so that a crack may
            // run over the seam. With a start at 50 and t = 5, -45 becomes 15, which is inside a
            // crack 30 long.
            const double along = t - crack.t - l.length * std::floor((t - crack.t) / l.length);
            if (along < crack.length) {
                // Closed at both ends and widest in the middle.
                const double open = std::sin(Pi * along / crack.length);
                const double centre = crack.d + 0.6 * std::sin(along * 0.3);
                // Taking the maximum, not the sum, keeps split within 0 to 1 where two cracks
                // cross. A crack's half width grows from 0.25 to 0.55 pixels as it opens.
                split = std::max(
                    split, open * (1.0 - smoothstep(0.0, 0.25 + 0.3 * open, std::abs(d - centre))));
            }
        }
        s.height -= 0.8 * split;
        // Whole drawing pixels, wrapped at the piece length in those pixels, so the speckle
        // matches from one piece to the next.
        const int ix = int(std::floor(x * FrameArt::Scale));
        const int iy = int(std::floor(y * FrameArt::Scale));
        const double speck = hashUnit(125, floorMod(ix, period), floorMod(iy, period)) - 0.5;
        Rgb colour = mix(rgb(100, 95, 87), rgb(176, 172, 162), 0.3 + 0.35 * grain + 0.45 * fibre);
        colour = mix(colour, rgb(156, 136, 108), 0.5 * smoothstep(0.45, 0.7, patch));
        colour = colour * (1.0 + 0.05 * speck);
        // Mixed in last, so weathering and speckle cannot lighten the bottom of a crack.
        colour = mix(colour, rgb(52, 46, 40), split);
        s.albedo = colour;
        s.ambient = (0.85 + 0.15 * grain) * (1.0 - 0.5 * split);
        s.specular = 0.04;
        s.shininess = 10;
        return s;
    };

    art.relief(
        [&](double x, double y) {
            const bool left = x < m;
            const bool right = x > c - m;
            const bool top = y < m;
            const bool bottom = y > c - m;
            // Settled before the side is chosen, because a corner point belongs to two sides at
            // once.
            if ((left || right) && (top || bottom)) {
                // A square block at each corner, standing a little proud, that the four
                // boards butt against; its edges are worn round.
                const double bx = left ? x : c - x;
                const double by = top ? y : c - y;
                // Distance to the nearest of the block's four edges, including the two that face
                // the boards, so it is rounded all the way round.
                const double edge = std::min({ bx, by, m - bx, m - by });
                const double grain = blockGrain.at(bx, by, m, m);
                const double fibre = fibres.at(bx / l.length, by / m);
                Surface s;
                // Rises from 1.2 at the edge to 3.4 on top, against 2.0 for the boards, before
                // grain and fibre are taken off.
                s.height
                    = 1.2 + 2.2 * smoothstep(0.0, 2.4, edge) - 0.35 * (1.0 - grain) - 0.25 * fibre;
                s.albedo
                    = mix(rgb(96, 88, 78), rgb(168, 160, 146), 0.3 + 0.35 * grain + 0.45 * fibre);
                s.ambient = 0.85 + 0.15 * grain;
                s.specular = 0.04;
                s.shininess = 10;
                return s;
            }
            const Side side = top ? Side::Top
                : bottom          ? Side::Bottom
                : left            ? Side::Left
                                  : Side::Right;
            // 0 where the board leaves its first block and l.picture() where it meets the second.
            const double t = (top || bottom) ? x - m : y - m;
            const double d = top ? y : bottom ? c - y : left ? x : c - x;
            Surface s = boardSurface(side, t, d, x, y, 0.0);
            // Shading ignores ambient on an unlit surface, so the sight edge is left alone.
            if (!s.unlit) {
                // The blocks' shadows fall down and to the right, on the board that starts
                // there; where a board ends against a block, it is a little dark.
                s.ambient *= 0.5 + 0.5 * smoothstep(-0.2, 3.2, t);
                s.ambient *= 0.7 + 0.3 * smoothstep(0.0, 1.0, l.picture() - t);
            }
            return s;
        },
        shadeMatte);
    return art.cut();
}

Pieces ivy()
{
    Layout l;
    l.margin = 16;
    l.length = 30;
    l.corner = 26;
    FrameArt art(l);
    const double m = l.margin;
    const TileNoise depth(131, 4, 4, 3);

    // Deep shade under the leaves.
    art.fillBand([&](double x, double y) {
        // Sampled by canvas position in both directions, not by side, so the shade passes through
        // the corners without a mitre.
        const double v = depth.at(x / l.length, y / l.length);
        const Rgb c = mix(rgb(12, 26, 12), rgb(40, 64, 30), v);
        return c * (mitred(l, x, y).d >= m - 1.0 ? 0.5 : 1.0);
    });

    // A woody stem wanders along each side; leaves grow from it on both hands, some deeper
    // in the shade behind. Placed once per piece length and repeated along the side.
    const auto stemDepth
        = [&](double t) { return m / 2 - 0.5 + 2.2 * std::sin(2 * Pi * t / l.length); };
    struct Placement
    {
        double t, angle, size;
        int colour;
        bool behind;
    };
    // The draws below are made once, in a fixed order, and shared by all four sides.
    Rng rng(132);
    std::vector<Placement> placements;
    // One leaf in each quarter of the piece, kept off the quarter's ends, so that leaves cannot
    // bunch up. Colour 4 is used for these hidden leaves alone; the front ones pick from 0 to 3.
    for (int i = 0; i < 4; ++i)
        placements.push_back({ (i + rng.range(0.2, 0.8)) * l.length / 4.0, rng.range(-Pi, Pi),
            rng.range(7.0, 8.5), 4, true });
    for (int i = 0; i < 5; ++i) {
        // Alternates the sign of the angle, so neighbouring leaves grow from opposite sides of the
        // stem.
        const double hand = i % 2 == 0 ? -1.0 : 1.0;
        placements.push_back({ (i + rng.range(0.3, 0.7)) * l.length / 5.0,
            hand * rng.range(0.9, 1.5) + (rng.chance(0.5) ? 0.0 : Pi * 0.15), rng.range(8.5, 10.0),
            rng.below(4), false });
    }

    QPainter p;
    FrameArt::begin(p, art.band());
    for (Side side : AllSides) {
        p.save();
        // Cuts leaves and stem off at the side's own region, so one side cannot spill over the
        // next. The restore at the end of the loop lifts the clip before the shade lines are
        // drawn.
        p.setClipPath(sideRegion(l, side));
        // Two passes give three layers: dim leaves, then the stem, then the bright leaves.
        for (bool behind : { true, false }) {
            if (!behind) {
                QPainterPath stem;
                // Runs a full piece length beyond both ends so that the clip, not the end of the
                // line, finishes the stem. Its wave completes one turn per piece length, so it
                // joins up at the seams.
                for (int i = -l.length; i <= l.picture() + l.length; ++i) {
                    const QPointF pt = toCanvas(l, side, i, stemDepth(i));
                    if (i == -l.length)
                        stem.moveTo(pt);
                    else
                        stem.lineTo(pt);
                }
                p.setBrush(Qt::NoBrush);
                p.setPen(QPen(QColor(92, 72, 44), 1.1));
                p.drawPath(stem);
                p.setPen(Qt::NoPen);
            }
            // Starts one piece early and goes on past the start of the side's end, so leaves
            // rooted outside can still reach in.
            for (int k = -1; k <= 3; ++k) {
                for (const Placement &leaf : placements) {
                    if (leaf.behind != behind)
                        continue;
                    const double t = leaf.t + k * l.length;
                    const QPointF base = toCanvas(l, side, t, stemDepth(t));
                    // A copy, so dimming it leaves the shared table unchanged.
                    LeafColours colours = IvyGreens[size_t(leaf.colour)];
                    if (behind)
                        colours = { colours.light * 0.7, colours.dark * 0.7 };
                    drawIvyLeaf(p, base, toCanvasAngle(side, leaf.angle), leaf.size, colours);
                }
            }
        }
        p.restore();
    }
    // The shade line where the leaves meet the picture.
    const double c = l.canvas();
    const QColor shade(10, 20, 8, 190);
    // The upright strips are two pixels longer and take in the corner pixels, which the level
    // strips leave out. The colour is translucent, so an overlap would show as darker dots.
    p.fillRect(QRectF(m, m - 1, c - 2 * m, 1), shade);
    p.fillRect(QRectF(m, c - m, c - 2 * m, 1), shade);
    p.fillRect(QRectF(m - 1, m - 1, 1, c - 2 * m + 2), shade);
    p.fillRect(QRectF(c - m, m - 1, 1, c - 2 * m + 2), shade);
    p.end();

    // Sprays at the corners, reaching in over the picture.
    FrameArt::begin(p, art.overlay());
    struct CornerLeaf
    {
        double x, y, angle, size;
        int colour;
    };
    // Leaves mirror each other across the corner's diagonal: positions swap x and y, and the
    // angles of a pair add up to a right angle, as -0.1 and 1.67 do. The largest lies on the
    // diagonal and comes last, covering the stalks of the rest.
    const CornerLeaf spray[] = {
        { 4, 6, -0.1, 10.0, 2 },
        { 6, 4, 1.67, 10.0, 1 },
        { 7, 7, 0.3, 11.0, 3 },
        { 7, 7, 1.27, 11.0, 0 },
        { 9, 9, 0.78, 14.0, 1 },
    };
    for (const CornerPlace &corner : cornerPlaces(l)) {
        for (const CornerLeaf &leaf : spray) {
            drawIvyLeaf(p, atCorner(corner, leaf.x, leaf.y), atCornerAngle(corner, leaf.angle),
                leaf.size, IvyGreens[size_t(leaf.colour)]);
        }
    }
    p.end();
    return art.cut();
}

} // namespace Orvella::FrameMaker
