/*
 * Draws a whole frame on one square canvas, enlarged by Scale, and cuts it into four side pieces
 * and four corners. m_band holds the moulding, filled by fillBand or relief, and m_overlay the
 * ornaments; both must be complete before cut reads them. Sides are taken from the band alone,
 * since they are repeated, while corners also carry the ornaments. In a corner, KeyColour marks
 * the pixels where the repeated side pattern or the picture should show through.
 */
#include "frameart.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace Orvella::FrameMaker {

namespace {

constexpr int Scale = FrameArt::Scale;

// Averages each Scale x Scale block of subsamples into one pixel.
QImage reduce(const QImage &big)
{
    const int w = big.width() / Scale;
    const int h = big.height() / Scale;
    // Premultiplied colours can be summed as they are: a transparent subsample adds nothing, so
    // edges get no dark or coloured rim. The source has to be in the same format, as its lines are
    // read raw.
    QImage small(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        auto *out = reinterpret_cast<QRgb *>(small.scanLine(y));
        for (int x = 0; x < w; ++x) {
            int sum[4] = { 0, 0, 0, 0 };
            for (int sy = 0; sy < Scale; ++sy) {
                const auto *in = reinterpret_cast<const QRgb *>(big.constScanLine(y * Scale + sy));
                for (int sx = 0; sx < Scale; ++sx) {
                    const QRgb p = in[x * Scale + sx];
                    sum[0] += qRed(p);
                    sum[1] += qGreen(p);
                    sum[2] += qBlue(p);
                    sum[3] += qAlpha(p);
                }
            }
            constexpr int n = Scale * Scale;
            // Adding n / 2 before dividing rounds to the nearest value instead of down.
            out[x] = qRgba((sum[0] + n / 2) / n, (sum[1] + n / 2) / n, (sum[2] + n / 2) / n,
                (sum[3] + n / 2) / n);
        }
    }
    return small;
}

// Frame pixels must never come out as the key colour, or the program would drop them.
QRgb notKey(QRgb p)
{
    // Compared without alpha, as the key is a matter of colour alone. Other pixels come out fully
    // opaque.
    return (p & 0xffffff) == (KeyColour & 0xffffff) ? qRgb(254, 0, 254) : (p | 0xff000000);
}

QImage opaque(const QImage &image)
{
    QImage out(image.size(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            out.setPixel(x, y, notKey(image.pixel(x, y)));
    return out;
}

} // namespace

// m_overlay takes its size from m_band, so m_band must be declared before it in the class. Both
// need the fill, as a new QImage holds undefined pixels.
FrameArt::FrameArt(const Layout &layout)
    : m_layout(layout)
    , m_band(layout.canvas() * Scale, layout.canvas() * Scale, QImage::Format_ARGB32_Premultiplied)
    , m_overlay(m_band.size(), QImage::Format_ARGB32_Premultiplied)
{
    m_band.fill(Qt::black);
    m_overlay.fill(Qt::transparent);
}

void FrameArt::fillBand(const std::function<Rgb(double x, double y)> &colourAt)
{
    for (int sy = 0; sy < m_band.height(); ++sy) {
        auto *line = reinterpret_cast<QRgb *>(m_band.scanLine(sy));
        // Callbacks get positions in final pixels, at the middle of a subsample, so a design does
        // not depend on Scale.
        const double y = (sy + 0.5) / Scale;
        for (int sx = 0; sx < m_band.width(); ++sx)
            line[sx] = toPixel(colourAt((sx + 0.5) / Scale, y));
    }
}

void FrameArt::relief(const std::function<Surface(double x, double y)> &surfaceAt,
    const std::function<Rgb(const Surface &, Vec3)> &shade)
{
    const int n = m_band.width();
    // Surfaces are computed for the whole canvas first, because the slope at a point needs the
    // heights of its neighbours, including those on the next line.
    std::vector<Surface> surfaces(size_t(n) * size_t(n));
    for (int sy = 0; sy < n; ++sy)
        for (int sx = 0; sx < n; ++sx)
            surfaces[size_t(sy) * n + sx] = surfaceAt((sx + 0.5) / Scale, (sy + 0.5) / Scale);
    const auto height = [&](int sx, int sy) {
        // Neighbours beyond the canvas read the border height instead of running off the array.
        sx = std::clamp(sx, 0, n - 1);
        sy = std::clamp(sy, 0, n - 1);
        return surfaces[size_t(sy) * n + sx].height;
    };
    for (int sy = 0; sy < n; ++sy) {
        auto *line = reinterpret_cast<QRgb *>(m_band.scanLine(sy));
        for (int sx = 0; sx < n; ++sx) {
            // The two neighbours are 2 / Scale pixels apart, so this is height per final pixel. A
            // surface rising 1 per pixel gives dx = 1 and a normal tilted 45 degrees.
            const double dx = (height(sx + 1, sy) - height(sx - 1, sy)) * Scale / 2;
            const double dy = (height(sx, sy + 1) - height(sx, sy - 1)) * Scale / 2;
            const Vec3 normal = normalised({ -dx, -dy, 1.0 });
            line[sx] = toPixel(shade(surfaces[size_t(sy) * n + sx], normal));
        }
    }
}

// Sets up a painter so that drawing is in final pixels too. It stays active on the image until the
// caller ends it.
void FrameArt::begin(QPainter &p, QImage &image)
{
    p.begin(&image);
    p.scale(Scale, Scale);
    antialias(p);
}

Pieces FrameArt::cut() const
{
    const Layout &l = m_layout;
    const int c = l.canvas();
    const int m = l.margin;
    const int k = l.corner;
    // Sides come from the second piece length along the edge, away from the mitres. With a margin
    // of 16 and a length of 30, top is columns 46 to 75 of rows 0 to 15.
    const int from = m + l.length;
    const QImage band = reduce(m_band);
    Pieces pieces;
    pieces.top = opaque(band.copy(from, 0, l.length, m));
    pieces.bottom = opaque(band.copy(from, c - m, l.length, m));
    pieces.left = opaque(band.copy(0, from, m, l.length));
    pieces.right = opaque(band.copy(c - m, from, m, l.length));

    // The painter detaches this copy when it draws, which leaves m_band without ornaments.
    QImage whole = m_band;
    {
        QPainter p(&whole);
        p.drawImage(0, 0, m_overlay);
    }
    // Ornaments are laid over the band at full size and then reduced, so their edges blend with
    // the moulding. The separate reduction keeps their alpha for the part outside the frame.
    const QImage framed = reduce(whole);
    const QImage ornaments = reduce(m_overlay);
    pieces.topLeft = corner(framed, band, ornaments, QRect(0, 0, k, k));
    pieces.topRight = corner(framed, band, ornaments, QRect(c - k, 0, k, k));
    pieces.bottomLeft = corner(framed, band, ornaments, QRect(0, c - k, k, k));
    pieces.bottomRight = corner(framed, band, ornaments, QRect(c - k, c - k, k, k));
    return pieces;
}

QImage FrameArt::corner(
    const QImage &framed, const QImage &band, const QImage &ornaments, QRect rect) const
{
    const Layout &l = m_layout;
    const int c = l.canvas();
    const int m = l.margin;
    const auto inMarginSquare
        = [&](int cx, int cy) { return (cx < m || cx >= c - m) && (cy < m || cy >= c - m); };
    // Where a side's repeating pattern has this point, in the middle piece length.
    const auto patternAt = [&](int cx, int cy) {
        // Maps a point to the piece cut from the side: with margin 16 and length 30, column 20
        // gives 46 + 4 = 50, the column that the repeated piece shows there.
        const int from = m + l.length;
        if (cy < m || cy >= c - m)
            return band.pixel(from + floorMod(cx - m, l.length), cy);
        return band.pixel(cx, from + floorMod(cy - m, l.length));
    };
    const auto close = [](QRgb a, QRgb b) {
        // A small tolerance, so that rounding differences do not count as ornament.
        return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2
            && std::abs(qBlue(a) - qBlue(b)) <= 2;
    };
    QImage out(rect.size(), QImage::Format_RGB32);
    for (int y = 0; y < rect.height(); ++y) {
        for (int x = 0; x < rect.width(); ++x) {
            const int cx = rect.x() + x;
            const int cy = rect.y() + y;
            const bool inFrame = cx < m || cy < m || cx >= c - m || cy >= c - m;
            QRgb p = KeyColour;
            if (inMarginSquare(cx, cy)) {
                // Where two sides meet there is no repeated piece beneath, so these pixels are
                // kept whatever they look like.
                p = notKey(framed.pixel(cx, cy));
            } else if (inFrame) {
                if (!close(framed.pixel(cx, cy), patternAt(cx, cy)))
                    p = notKey(framed.pixel(cx, cy));
            } else {
                const QRgb o = ornaments.pixel(cx, cy);
                // The key allows no half transparency, so an ornament's edge is cut at half cover.
                // Its colour is unpremultiplied first, or the edge would come out too dark.
                if (qAlpha(o) >= 128)
                    p = notKey(qUnpremultiply(o));
            }
            out.setPixel(x, y, p);
        }
    }
    return out;
}

} // namespace Orvella::FrameMaker
