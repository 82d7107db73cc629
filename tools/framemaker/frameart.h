#pragma once

// How the program puts a frame round a W x H picture, which the pieces here are made for:
// the margins are the widths of S_L and S_R and the heights of S_T and S_B; the picture
// sits at (wL, hT) on a (wL + W + wR) x (hT + H + hB) canvas. S_T and S_B are repeated
// along the top and bottom from x = wL while x <= canvas width - wR, S_L and S_R down the
// sides from y = hT while y <= canvas height - hB, the last copy running on into the corner
// square. The corners C_TL, C_TR, C_BL, C_BR are then laid over the canvas corners at
// their own sizes, leaving out pixels of the key colour, the top-left pixel of TP.bmp.
//
// So every side piece is opaque and repeats seamlessly along its length, and everything a
// side shows is periodic in that length. Each frame is drawn whole, once, round a square
// virtual picture three piece lengths wide, and the pieces are cut out of it. A corner
// piece is opaque over its own square of the frame (nothing else covers the top-left one);
// where it reaches further, over a side or the picture, it keeps only what is its own
// (ornaments, shadows) and is the key colour elsewhere, so the sides show through in
// whatever phase the picture's size gives them. The corner squares then join their sides
// exactly whenever the picture's width and height are multiples of the piece length (30
// pixels for most frames, which 120 x 90 and 90 x 120 thumbnails are); otherwise a little
// texture is out of step at the square's inner edges, where mouldings are mitred anyway.

#include "colour.h"
#include "framegeometry.h"
#include "moulding.h"

#include <QImage>
#include <QRect>
#include <QRgb>

#include <functional>

class QPainter;

namespace Orvella::FrameMaker {

constexpr QRgb KeyColour = 0xffff00ff; // pure magenta: corner pixels the program leaves out

struct Pieces
{
    QImage top, left, bottom, right;
    QImage topLeft, topRight, bottomLeft, bottomRight;
};

// A frame drawn whole at Scale subsamples per pixel: the band (the frame itself, opaque
// wherever the frame is) and an overlay of corner ornaments, transparent elsewhere, that
// may reach over the picture. Coordinates are canvas pixels; painters are scaled to them.
class FrameArt
{
public:
    static constexpr int Scale = 4;

    explicit FrameArt(const Layout &layout);

    QImage &band() { return m_band; }
    QImage &overlay() { return m_overlay; }

    // Sets every subsample of the band from a colour function of canvas coordinates.
    void fillBand(const std::function<Rgb(double x, double y)> &colourAt);

    // Lights a relief: heights give normals, the shader turns surface and normal to colour.
    void relief(const std::function<Surface(double x, double y)> &surfaceAt,
        const std::function<Rgb(const Surface &, Vec3)> &shade);

    // A painter on the band or the overlay working in canvas pixels.
    static void begin(QPainter &p, QImage &image);

    // The side pieces come from the band alone, along the middle piece length of each
    // side; the corners from band and ornaments together.
    Pieces cut() const;

private:
    // A corner piece. Its own square of the frame is opaque: nothing else covers the
    // top-left one, and the sides' last copies may stop short in the others. Where it
    // reaches over a side, it shows only what differs from that side's repeating pattern
    // (ornaments, shadows) and is the key colour elsewhere, so the real side shows through
    // in whatever phase the picture's size gives it. Over the picture it shows ornaments
    // covering at least half a pixel.
    QImage corner(
        const QImage &framed, const QImage &band, const QImage &ornaments, QRect rect) const;

    Layout m_layout;
    QImage m_band;
    QImage m_overlay;
};

} // namespace Orvella::FrameMaker
