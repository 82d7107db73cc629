// orvella_framemaker: draws Orvella's picture-frame library, the album backgrounds and the
// sample picture the frame dialogue previews frames on.
//
//   orvella_framemaker frames OUTDIR          category folders of frames (assets/Frames)
//   orvella_framemaker backgrounds OUTDIR     tileable album backgrounds (assets/Backgrounds)
//   orvella_framemaker sample OUTFILE.png     the 128 x 128 frame preview picture
//
// Every picture comes from fixed seeds and fixed drawing steps, so a run writes the same
// bytes each time on a given machine and Qt build.
//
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

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

namespace Orvella {
namespace {

constexpr double Pi = std::numbers::pi;
constexpr QRgb KeyColour = 0xffff00ff; // pure magenta: corner pixels the program leaves out

using Error = QString;

// ---------------------------------------------------------------------------------------
// Randomness, noise and small maths

// std::mt19937's output sequence is fixed by the C++ standard; the distributions are not,
// so values are mapped to ranges here rather than through <random>'s distributions.
class Rng
{
public:
    explicit Rng(quint32 seed)
        : m_engine(seed)
    { }

    double unit() { return double(quint32(m_engine())) / 4294967296.0; } // [0, 1)
    double range(double low, double high) { return low + (high - low) * unit(); }
    int below(int count) { return int(unit() * count); }
    bool chance(double probability) { return unit() < probability; }

private:
    std::mt19937 m_engine;
};

quint32 scramble(quint32 x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// A repeatable random value in [0, 1) for a lattice point: texture that needs no storage.
double hashUnit(quint32 seed, int a, int b = 0)
{
    quint32 h = scramble(seed * 0x9e3779b9U + 0x7f4a7c15U);
    h = scramble(h ^ (quint32(a) * 0x85ebca6bU));
    h = scramble(h ^ (quint32(b) * 0xc2b2ae35U));
    return h / 4294967296.0;
}

int floorMod(int a, int n)
{
    const int r = a % n;
    return r < 0 ? r + n : r;
}

double fract(double v)
{
    return v - std::floor(v);
}

double square(double v)
{
    return v * v;
}

double smoothstep(double edge0, double edge1, double v)
{
    const double t = std::clamp((v - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// A smooth hump over [a, b]: 0 at the ends and outside, 1 in the middle.
double hump(double v, double a, double b)
{
    if (v <= a || v >= b)
        return 0.0;
    return std::sin(Pi * (v - a) / (b - a));
}

// Smooth value noise repeating with period 1 in both coordinates: octaves of random
// lattices, each twice as fine and half as strong. Values lie in [0, 1], mostly near 0.5.
class TileNoise
{
public:
    TileNoise(quint32 seed, int cellsX, int cellsY, int octaves)
        : m_seed(seed)
        , m_cellsX(cellsX)
        , m_cellsY(cellsY)
        , m_octaves(octaves)
    { }

    double at(double u, double v) const
    {
        double sum = 0.0;
        double total = 0.0;
        double amplitude = 1.0;
        for (int o = 0; o < m_octaves; ++o) {
            const int cx = m_cellsX << o;
            const int cy = m_cellsY << o;
            const double fx = u * cx;
            const double fy = v * cy;
            const int ix = int(std::floor(fx));
            const int iy = int(std::floor(fy));
            const double tx = smoothstep(0.0, 1.0, fx - ix);
            const double ty = smoothstep(0.0, 1.0, fy - iy);
            const quint32 seed = m_seed + quint32(o) * 1013U;
            const auto value
                = [&](int i, int j) { return hashUnit(seed, floorMod(i, cx), floorMod(j, cy)); };
            const double top = value(ix, iy) + (value(ix + 1, iy) - value(ix, iy)) * tx;
            const double bottom
                = value(ix, iy + 1) + (value(ix + 1, iy + 1) - value(ix, iy + 1)) * tx;
            sum += amplitude * (top + (bottom - top) * ty);
            total += amplitude;
            amplitude *= 0.5;
        }
        return sum / total;
    }

private:
    quint32 m_seed;
    int m_cellsX;
    int m_cellsY;
    int m_octaves;
};

// ---------------------------------------------------------------------------------------
// Colour and light

struct Rgb
{
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
};

Rgb operator+(Rgb a, Rgb b)
{
    return { a.r + b.r, a.g + b.g, a.b + b.b };
}

Rgb operator-(Rgb a, Rgb b)
{
    return { a.r - b.r, a.g - b.g, a.b - b.b };
}

Rgb operator*(Rgb a, double k)
{
    return { a.r * k, a.g * k, a.b * k };
}

Rgb operator*(Rgb a, Rgb b)
{
    return { a.r * b.r, a.g * b.g, a.b * b.b };
}

Rgb rgb(int r, int g, int b)
{
    return { r / 255.0, g / 255.0, b / 255.0 };
}

Rgb grey(double v)
{
    return { v, v, v };
}

Rgb mix(Rgb a, Rgb b, double t)
{
    return a + (b - a) * std::clamp(t, 0.0, 1.0);
}

int channel(double v)
{
    return std::clamp(int(std::lround(v * 255.0)), 0, 255);
}

QRgb toPixel(Rgb c)
{
    return qRgb(channel(c.r), channel(c.g), channel(c.b));
}

QColor toColor(Rgb c, double alpha = 1.0)
{
    return QColor(channel(c.r), channel(c.g), channel(c.b), channel(alpha));
}

Rgb fromPixel(QRgb p)
{
    return rgb(qRed(p), qGreen(p), qBlue(p));
}

// Colours at positions along [0, 1], blended linearly between.
class Ramp
{
public:
    Ramp(std::initializer_list<std::pair<double, Rgb>> stops)
        : m_stops(stops)
    { }

    Rgb at(double v) const
    {
        if (v <= m_stops.front().first)
            return m_stops.front().second;
        for (size_t i = 1; i < m_stops.size(); ++i) {
            if (v <= m_stops[i].first) {
                const auto &[v0, c0] = m_stops[i - 1];
                const auto &[v1, c1] = m_stops[i];
                return mix(c0, c1, (v - v0) / (v1 - v0));
            }
        }
        return m_stops.back().second;
    }

private:
    std::vector<std::pair<double, Rgb>> m_stops;
};

struct Vec3
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

double dot(Vec3 a, Vec3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec3 normalised(Vec3 v)
{
    const double length = std::sqrt(dot(v, v));
    return { v.x / length, v.y / length, v.z / length };
}

// Light comes from the top left and a little in front, as frames are usually seen; in
// picture coordinates y grows downwards and z points at the viewer.
const Vec3 LightDir = normalised({ -1.0, -1.4, 1.7 });
const Vec3 HalfDir = normalised({ LightDir.x, LightDir.y, LightDir.z + 1.0 });

// Diffuse light on a surface with normal n, 1 on a surface facing the viewer.
double diffuseOf(Vec3 n)
{
    return std::max(0.0, dot(n, LightDir)) / LightDir.z;
}

double highlightOf(Vec3 n, double shininess)
{
    return std::pow(std::max(0.0, dot(n, HalfDir)), shininess);
}

void antialias(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setPen(Qt::NoPen);
}

// A moulding's cross-section: height above the back at each depth from the outer edge,
// through the given points with smooth joins that never overshoot (flat at peaks and
// valleys), so a profile is sketched as a handful of (depth, height) pairs.
class Profile
{
public:
    Profile(std::initializer_list<std::pair<double, double>> points)
    {
        for (const auto &[d, h] : points) {
            m_d.push_back(d);
            m_h.push_back(h);
        }
        const size_t n = m_d.size();
        m_slope.assign(n, 0.0);
        for (size_t i = 0; i < n; ++i) {
            const double left = i > 0 ? (m_h[i] - m_h[i - 1]) / (m_d[i] - m_d[i - 1]) : 0.0;
            const double right = i + 1 < n ? (m_h[i + 1] - m_h[i]) / (m_d[i + 1] - m_d[i]) : 0.0;
            if (i == 0)
                m_slope[i] = right;
            else if (i + 1 == n)
                m_slope[i] = left;
            else if (left * right > 0)
                m_slope[i] = 2 * left * right / (left + right);
        }
    }

    double at(double d) const
    {
        if (d <= m_d.front())
            return m_h.front();
        if (d >= m_d.back())
            return m_h.back();
        size_t i = 1;
        while (d > m_d[i])
            ++i;
        const double span = m_d[i] - m_d[i - 1];
        const double t = (d - m_d[i - 1]) / span;
        const double t2 = t * t;
        const double t3 = t2 * t;
        return (2 * t3 - 3 * t2 + 1) * m_h[i - 1] + (t3 - 2 * t2 + t) * span * m_slope[i - 1]
            + (-2 * t3 + 3 * t2) * m_h[i] + (t3 - t2) * span * m_slope[i];
    }

private:
    std::vector<double> m_d;
    std::vector<double> m_h;
    std::vector<double> m_slope;
};

// ---------------------------------------------------------------------------------------
// Frame geometry

enum class Side { Top, Left, Bottom, Right };
constexpr std::array<Side, 4> AllSides { Side::Top, Side::Left, Side::Bottom, Side::Right };

// The virtual framed picture a frame is drawn round. All four margins are equal.
struct Layout
{
    int margin = 12; // width of every side of the frame
    int length = 30; // length of the side pieces: everything along a side repeats with it
    int corner = 12; // side of the square corner pieces, at least margin

    // The virtual picture is three piece lengths square: the side pieces are cut from the
    // middle one, clear of anything the corners do to the sides next to them.
    int picture() const { return 3 * length; }
    int canvas() const { return picture() + 2 * margin; }
};

// Where a point of the frame lies on a side: depth d from the outer edge (0) towards the
// picture (margin), and t along the side from where the side pieces start.
struct BandPoint
{
    Side side = Side::Top;
    double d = 0.0;
    double t = 0.0;
};

// The side a canvas point belongs to when the sides meet in mitres: the nearest outer edge.
BandPoint mitred(const Layout &l, double x, double y)
{
    const double c = l.canvas();
    const double m = l.margin;
    BandPoint p { Side::Top, y, x - m };
    if (x < p.d)
        p = { Side::Left, x, y - m };
    if (c - y < p.d)
        p = { Side::Bottom, c - y, x - m };
    if (c - x < p.d)
        p = { Side::Right, c - x, y - m };
    p.d = std::min(p.d, m - 1e-6);
    return p;
}

QPointF toCanvas(const Layout &l, Side side, double t, double d)
{
    const double c = l.canvas();
    const double m = l.margin;
    switch (side) {
    case Side::Top:
        return { m + t, d };
    case Side::Left:
        return { d, m + t };
    case Side::Bottom:
        return { m + t, c - d };
    case Side::Right:
        return { c - d, m + t };
    }
    return {};
}

// The canvas angle (radians) of a direction given in a side's own (t, d) frame.
double toCanvasAngle(Side side, double angle)
{
    const double along = std::cos(angle);
    const double inward = std::sin(angle);
    switch (side) {
    case Side::Top:
        return std::atan2(inward, along);
    case Side::Left:
        return std::atan2(along, inward);
    case Side::Bottom:
        return std::atan2(-inward, along);
    case Side::Right:
        return std::atan2(along, -inward);
    }
    return 0.0;
}

// The mitred trapezoid of one side, corner triangles included.
QPainterPath sideRegion(const Layout &l, Side side)
{
    const double c = l.canvas();
    const double m = l.margin;
    QPolygonF polygon;
    switch (side) {
    case Side::Top:
        polygon << QPointF(0, 0) << QPointF(c, 0) << QPointF(c - m, m) << QPointF(m, m);
        break;
    case Side::Left:
        polygon << QPointF(0, 0) << QPointF(m, m) << QPointF(m, c - m) << QPointF(0, c);
        break;
    case Side::Bottom:
        polygon << QPointF(0, c) << QPointF(m, c - m) << QPointF(c - m, c - m) << QPointF(c, c);
        break;
    case Side::Right:
        polygon << QPointF(c, 0) << QPointF(c, c) << QPointF(c - m, c - m) << QPointF(c - m, m);
        break;
    }
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    return path;
}

// The four canvas corners, each with the directions pointing into the picture.
struct CornerPlace
{
    QPointF outer;
    double ix = 1.0;
    double iy = 1.0;
};

std::array<CornerPlace, 4> cornerPlaces(const Layout &l)
{
    const double c = l.canvas();
    return { { { { 0, 0 }, 1, 1 }, { { c, 0 }, -1, 1 }, { { 0, c }, 1, -1 },
        { { c, c }, -1, -1 } } };
}

// A point given as (x, y) for the top-left corner, placed at another corner by mirroring.
QPointF atCorner(const CornerPlace &corner, double x, double y)
{
    return corner.outer + QPointF(x * corner.ix, y * corner.iy);
}

// The canvas angle of a direction given for the top-left corner, mirrored to another.
double atCornerAngle(const CornerPlace &corner, double angle)
{
    return std::atan2(std::sin(angle) * corner.iy, std::cos(angle) * corner.ix);
}

// ---------------------------------------------------------------------------------------
// Drawing a frame and cutting it into pieces

struct Pieces
{
    QImage top, left, bottom, right;
    QImage topLeft, topRight, bottomLeft, bottomRight;
};

// What a moulding's surface is at a point, for lighting.
struct Surface
{
    double height = 0.0; // in pixels above the back
    Rgb albedo; // the surface's own colour
    double tone = 0.0; // brightness shift, for metals shaded through a colour ramp
    double ambient = 1.0; // how open the point is to light: less in hollows and shadows
    double specular = 0.0;
    double shininess = 30.0;
    bool unlit = false; // a shadow line: albedo as it is
};

// A frame drawn whole at Scale subsamples per pixel: the band (the frame itself, opaque
// wherever the frame is) and an overlay of corner ornaments, transparent elsewhere, that
// may reach over the picture. Coordinates are canvas pixels; painters are scaled to them.
class FrameArt
{
public:
    static constexpr int Scale = 4;

    explicit FrameArt(const Layout &layout)
        : m_layout(layout)
        , m_band(
              layout.canvas() * Scale, layout.canvas() * Scale, QImage::Format_ARGB32_Premultiplied)
        , m_overlay(m_band.size(), QImage::Format_ARGB32_Premultiplied)
    {
        m_band.fill(Qt::black);
        m_overlay.fill(Qt::transparent);
    }

    QImage &band() { return m_band; }
    QImage &overlay() { return m_overlay; }

    // Sets every subsample of the band from a colour function of canvas coordinates.
    void fillBand(const std::function<Rgb(double x, double y)> &colourAt)
    {
        for (int sy = 0; sy < m_band.height(); ++sy) {
            auto *line = reinterpret_cast<QRgb *>(m_band.scanLine(sy));
            const double y = (sy + 0.5) / Scale;
            for (int sx = 0; sx < m_band.width(); ++sx)
                line[sx] = toPixel(colourAt((sx + 0.5) / Scale, y));
        }
    }

    // Lights a relief: heights give normals, the shader turns surface and normal to colour.
    void relief(const std::function<Surface(double x, double y)> &surfaceAt,
        const std::function<Rgb(const Surface &, Vec3)> &shade)
    {
        const int n = m_band.width();
        std::vector<Surface> surfaces(size_t(n) * size_t(n));
        for (int sy = 0; sy < n; ++sy)
            for (int sx = 0; sx < n; ++sx)
                surfaces[size_t(sy) * n + sx] = surfaceAt((sx + 0.5) / Scale, (sy + 0.5) / Scale);
        const auto height = [&](int sx, int sy) {
            sx = std::clamp(sx, 0, n - 1);
            sy = std::clamp(sy, 0, n - 1);
            return surfaces[size_t(sy) * n + sx].height;
        };
        for (int sy = 0; sy < n; ++sy) {
            auto *line = reinterpret_cast<QRgb *>(m_band.scanLine(sy));
            for (int sx = 0; sx < n; ++sx) {
                const double dx = (height(sx + 1, sy) - height(sx - 1, sy)) * Scale / 2;
                const double dy = (height(sx, sy + 1) - height(sx, sy - 1)) * Scale / 2;
                const Vec3 normal = normalised({ -dx, -dy, 1.0 });
                line[sx] = toPixel(shade(surfaces[size_t(sy) * n + sx], normal));
            }
        }
    }

    // A painter on the band or the overlay working in canvas pixels.
    static void begin(QPainter &p, QImage &image)
    {
        p.begin(&image);
        p.scale(Scale, Scale);
        antialias(p);
    }

    // The side pieces come from the band alone, along the middle piece length of each
    // side; the corners from band and ornaments together.
    Pieces cut() const
    {
        const Layout &l = m_layout;
        const int c = l.canvas();
        const int m = l.margin;
        const int k = l.corner;
        const int from = m + l.length;
        const QImage band = reduce(m_band);
        Pieces pieces;
        pieces.top = opaque(band.copy(from, 0, l.length, m));
        pieces.bottom = opaque(band.copy(from, c - m, l.length, m));
        pieces.left = opaque(band.copy(0, from, m, l.length));
        pieces.right = opaque(band.copy(c - m, from, m, l.length));

        QImage whole = m_band;
        {
            QPainter p(&whole);
            p.drawImage(0, 0, m_overlay);
        }
        const QImage framed = reduce(whole);
        const QImage ornaments = reduce(m_overlay);
        pieces.topLeft = corner(framed, band, ornaments, QRect(0, 0, k, k));
        pieces.topRight = corner(framed, band, ornaments, QRect(c - k, 0, k, k));
        pieces.bottomLeft = corner(framed, band, ornaments, QRect(0, c - k, k, k));
        pieces.bottomRight = corner(framed, band, ornaments, QRect(c - k, c - k, k, k));
        return pieces;
    }

private:
    // Averages each Scale x Scale block of subsamples into one pixel.
    static QImage reduce(const QImage &big)
    {
        const int w = big.width() / Scale;
        const int h = big.height() / Scale;
        QImage small(w, h, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < h; ++y) {
            auto *out = reinterpret_cast<QRgb *>(small.scanLine(y));
            for (int x = 0; x < w; ++x) {
                int sum[4] = { 0, 0, 0, 0 };
                for (int sy = 0; sy < Scale; ++sy) {
                    const auto *in
                        = reinterpret_cast<const QRgb *>(big.constScanLine(y * Scale + sy));
                    for (int sx = 0; sx < Scale; ++sx) {
                        const QRgb p = in[x * Scale + sx];
                        sum[0] += qRed(p);
                        sum[1] += qGreen(p);
                        sum[2] += qBlue(p);
                        sum[3] += qAlpha(p);
                    }
                }
                constexpr int n = Scale * Scale;
                out[x] = qRgba((sum[0] + n / 2) / n, (sum[1] + n / 2) / n, (sum[2] + n / 2) / n,
                    (sum[3] + n / 2) / n);
            }
        }
        return small;
    }

    // Frame pixels must never come out as the key colour, or the program would drop them.
    static QRgb notKey(QRgb p)
    {
        return (p & 0xffffff) == (KeyColour & 0xffffff) ? qRgb(254, 0, 254) : (p | 0xff000000);
    }

    static QImage opaque(const QImage &image)
    {
        QImage out(image.size(), QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                out.setPixel(x, y, notKey(image.pixel(x, y)));
        return out;
    }

    // A corner piece. Its own square of the frame is opaque: nothing else covers the
    // top-left one, and the sides' last copies may stop short in the others. Where it
    // reaches over a side, it shows only what differs from that side's repeating pattern
    // (ornaments, shadows) and is the key colour elsewhere, so the real side shows through
    // in whatever phase the picture's size gives it. Over the picture it shows ornaments
    // covering at least half a pixel.
    QImage corner(
        const QImage &framed, const QImage &band, const QImage &ornaments, QRect rect) const
    {
        const Layout &l = m_layout;
        const int c = l.canvas();
        const int m = l.margin;
        const auto inMarginSquare
            = [&](int cx, int cy) { return (cx < m || cx >= c - m) && (cy < m || cy >= c - m); };
        // Where a side's repeating pattern has this point, in the middle piece length.
        const auto patternAt = [&](int cx, int cy) {
            const int from = m + l.length;
            if (cy < m || cy >= c - m)
                return band.pixel(from + floorMod(cx - m, l.length), cy);
            return band.pixel(cx, from + floorMod(cy - m, l.length));
        };
        const auto close = [](QRgb a, QRgb b) {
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
                    p = notKey(framed.pixel(cx, cy));
                } else if (inFrame) {
                    if (!close(framed.pixel(cx, cy), patternAt(cx, cy)))
                        p = notKey(framed.pixel(cx, cy));
                } else {
                    const QRgb o = ornaments.pixel(cx, cy);
                    if (qAlpha(o) >= 128)
                        p = notKey(qUnpremultiply(o));
                }
                out.setPixel(x, y, p);
            }
        }
        return out;
    }

    Layout m_layout;
    QImage m_band;
    QImage m_overlay;
};

// ---------------------------------------------------------------------------------------
// Painted ornaments

// A pointed oval leaf from base towards angle (canvas radians), lit from the top left.
void drawLeaf(
    QPainter &p, QPointF base, double angle, double length, double width, Rgb light, Rgb dark)
{
    QPainterPath shape;
    shape.moveTo(0, 0);
    shape.cubicTo(length * 0.2, -width * 0.62, length * 0.68, -width * 0.55, length, 0);
    shape.cubicTo(length * 0.68, width * 0.55, length * 0.2, width * 0.62, 0, 0);
    QTransform place;
    place.translate(base.x(), base.y());
    place.rotateRadians(angle);
    const QPainterPath placed = place.map(shape);
    const QRectF box = placed.boundingRect();
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    gradient.setColorAt(0.0, toColor(light));
    gradient.setColorAt(1.0, toColor(dark));
    p.setPen(QPen(toColor(dark * 0.6, 0.7), 0.3));
    p.setBrush(gradient);
    p.drawPath(placed);
    p.setPen(QPen(toColor(mix(light, grey(1.0), 0.25), 0.55), 0.35));
    p.drawLine(place.map(QPointF(length * 0.08, 0)), place.map(QPointF(length * 0.8, 0)));
    p.setPen(Qt::NoPen);
}

struct RoseColours
{
    Rgb light;
    Rgb mid;
    Rgb dark;
};

const RoseColours RedRose { rgb(240, 104, 118), rgb(200, 36, 62), rgb(112, 10, 32) };
const RoseColours PinkRose { rgb(255, 196, 204), rgb(232, 118, 146), rgb(150, 48, 80) };

// A small rose seen from above: a lit cup of petals with edges curling round a dark heart.
void drawRose(QPainter &p, QPointF c, double r, const RoseColours &colours)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(50, 14, 10, 80));
    p.drawEllipse(c + QPointF(0.45, 0.6), r * 1.02, r);

    QRadialGradient cup(c + QPointF(-r * 0.35, -r * 0.4), r * 1.5);
    cup.setColorAt(0.0, toColor(colours.light));
    cup.setColorAt(0.45, toColor(colours.mid));
    cup.setColorAt(1.0, toColor(colours.dark));
    p.setBrush(cup);
    p.drawEllipse(c, r, r);

    // Petal edges: arcs of lighter colour spiralling in, each with a dark crease inside.
    const auto arc = [&](double radius, double startDeg, double spanDeg, QPointF offset,
                         double alpha) {
        const QRectF box(
            c.x() + offset.x() - radius, c.y() + offset.y() - radius, radius * 2, radius * 2);
        p.setPen(QPen(toColor(colours.dark, alpha * 0.7), r * 0.13, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(box.translated(r * 0.07, r * 0.09), int(startDeg * 16), int(spanDeg * 16));
        p.setPen(QPen(toColor(mix(colours.light, grey(1.0), 0.3), alpha), r * 0.14, Qt::SolidLine,
            Qt::RoundCap));
        p.drawArc(box, int(startDeg * 16), int(spanDeg * 16));
    };
    arc(r * 0.8, 95, 130, QPointF(0, 0), 0.75);
    arc(r * 0.76, 255, 110, QPointF(r * 0.05, 0), 0.5);
    arc(r * 0.52, 170, 150, QPointF(r * 0.1, -r * 0.05), 0.85);
    arc(r * 0.5, 340, 120, QPointF(-r * 0.05, r * 0.05), 0.6);
    arc(r * 0.27, 30, 220, QPointF(r * 0.05, 0), 0.9);
    p.setPen(Qt::NoPen);
    p.setBrush(toColor(colours.dark * 0.9));
    p.drawEllipse(c + QPointF(r * 0.06, r * 0.04), r * 0.16, r * 0.16);
}

// Hedera leaf outline: petiole at the origin, the long middle lobe's tip at (1, 0).
QPainterPath ivyLeafShape()
{
    const QPointF upper[] = { { 0.0, -0.07 }, { -0.06, -0.36 }, { 0.05, -0.33 }, { 0.27, -0.30 },
        { 0.33, -0.58 }, { 0.45, -0.36 }, { 0.6, -0.2 }, { 1.0, 0.0 } };
    QPainterPath path;
    path.moveTo(0.08, 0.0);
    for (const QPointF &pt : upper)
        path.lineTo(pt);
    for (int i = int(std::size(upper)) - 2; i >= 0; --i)
        path.lineTo(upper[i].x(), -upper[i].y());
    path.closeSubpath();
    return path;
}

struct LeafColours
{
    Rgb light;
    Rgb dark;
};

const std::array<LeafColours, 5> IvyGreens { {
    { rgb(134, 184, 84), rgb(40, 92, 34) },
    { rgb(112, 166, 70), rgb(30, 76, 30) },
    { rgb(96, 148, 62), rgb(24, 62, 26) },
    { rgb(150, 190, 96), rgb(52, 104, 40) },
    { rgb(76, 126, 54), rgb(20, 52, 22) },
} };

void drawIvyLeaf(QPainter &p, QPointF base, double angle, double size, const LeafColours &colours)
{
    QTransform place;
    place.translate(base.x(), base.y());
    place.rotateRadians(angle);
    place.scale(size, size);
    const QPainterPath leaf = place.map(ivyLeafShape());
    const QRectF box = leaf.boundingRect();
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    gradient.setColorAt(0.0, toColor(colours.light));
    gradient.setColorAt(1.0, toColor(colours.dark));
    p.setPen(QPen(toColor(colours.dark * 0.55, 0.8), 0.3));
    p.setBrush(gradient);
    p.drawPath(leaf);
    p.setPen(QPen(toColor(mix(colours.light, rgb(230, 240, 200), 0.5), 0.55), 0.28));
    const QPointF from = place.map(QPointF(0.06, 0));
    p.drawLine(from, place.map(QPointF(0.78, 0)));
    p.drawLine(from, place.map(QPointF(0.3, -0.45)));
    p.drawLine(from, place.map(QPointF(0.3, 0.45)));
    p.setPen(Qt::NoPen);
}

// ---------------------------------------------------------------------------------------
// Shading

Rgb shadeMatte(const Surface &s, Vec3 n)
{
    if (s.unlit)
        return s.albedo;
    const double light = s.ambient * (0.28 + 0.72 * diffuseOf(n));
    const double highlight = s.specular * highlightOf(n, s.shininess);
    return s.albedo * light + grey(highlight);
}

// Metals are shaded as a brightness looked up in a colour ramp: rich where light is
// reflected, deep where it is not.
Rgb shadeMetal(const Ramp &ramp, const Surface &s, Vec3 n)
{
    if (s.unlit)
        return s.albedo;
    const double v = s.ambient * (0.1 + 0.52 * diffuseOf(n))
        + s.specular * highlightOf(n, s.shininess) + s.tone;
    return ramp.at(v);
}

// The dark line where the frame meets the picture: the rebate in shadow.
Surface sightEdge(double depthIntoIt, Rgb colour)
{
    Surface s;
    s.unlit = true;
    s.albedo = colour * (0.75 + 0.25 * std::clamp(depthIntoIt, 0.0, 1.0));
    return s;
}

// ---------------------------------------------------------------------------------------
// Modern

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

// ---------------------------------------------------------------------------------------
// Classic

const Ramp Gold { { 0.0, rgb(48, 30, 10) }, { 0.22, rgb(102, 66, 22) }, { 0.42, rgb(160, 112, 40) },
    { 0.6, rgb(204, 158, 62) }, { 0.74, rgb(228, 190, 96) }, { 0.88, rgb(246, 222, 146) },
    { 1.05, rgb(255, 246, 206) } };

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
                const double along = fract(p.t / 3.0) * 3.0 - 1.5;
                const double r2 = (square(along) + square((p.d - 8.8) * 1.05)) / square(1.4);
                s.height += 1.3 * std::sqrt(std::max(0.0, 1.0 - r2));
                s.ambient = 0.72 + 0.28 * std::clamp(1.4 - r2, 0.0, 1.0);
            }
            s.ambient *= 1.0 - 0.3 * hump(p.d, 4.4, 7.4); // the cove
            s.ambient *= 1.0 - 0.25 * hump(p.d, 12.0, 13.2);
            // Old gilding: rubbed through to warm bole on the high edges, slightly uneven.
            const int ix = int(std::floor(x * FrameArt::Scale));
            const int iy = int(std::floor(y * FrameArt::Scale));
            const double speck = hashUnit(42, floorMod(ix, period), floorMod(iy, period));
            s.tone = 0.06 * (wear.at(p.t / l.length, p.d / l.margin) - 0.5) + 0.03 * (speck - 0.5);
            if (p.d < 0.8)
                s.tone -= 0.12;
            return s;
        },
        [&](const Surface &s, Vec3 n) { return shadeMetal(Gold, s, n); });
    return art.cut();
}

// Wood grain along a side: growth rings cut at a slant show as long, slightly wavy streaks.
struct WoodGrain
{
    TileNoise warp;
    TileNoise figure;
    double ringsPerPixel;
    double wander; // how far the rings meander, in rings

    // 0 in the dark late wood of a ring, 1 in the light early wood.
    double at(double t, double d, double length, double margin) const
    {
        const double u = t / length;
        const double v = d / margin;
        const double ring
            = fract(d * ringsPerPixel + wander * (warp.at(u, v) + 0.3 * figure.at(u, v)));
        return smoothstep(0.0, 0.25, ring) * (1.0 - smoothstep(0.55, 1.0, ring));
    }
};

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
            return s.unlit ? lit : lit * 1.18;
        });
    return art.cut();
}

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
                const double twist = fract((p.t + (p.d - 11.0) * 1.3) / 3.0);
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
            if (!s.unlit)
                c = mix(c, c * rgb(236, 224, 200), 1.0 - s.ambient); // warm tarnish in hollows
            return c;
        });
    return art.cut();
}

// ---------------------------------------------------------------------------------------
// Natural

Pieces bamboo()
{
    Layout l;
    l.margin = 14;
    l.length = 30;
    l.corner = 17; // takes in the top cane's shadow falling on the side canes
    FrameArt art(l);
    const double c = l.canvas();
    const double m = l.margin;
    const double cane = m - 1.3; // diameter
    const double radius = cane / 2;
    const double endGap = 1.6; // the horizontal canes stop this short of the canvas edge
    const std::array<TileNoise, 4> streaks { TileNoise(91, 2, 24, 2), TileNoise(92, 2, 24, 2),
        TileNoise(93, 2, 24, 2), TileNoise(94, 2, 24, 2) };

    // A cane lying along a side: round, with a node ring every piece length.
    const auto caneSurface = [&](Side side, double t, double d, double base, double capRound) {
        Surface s;
        const double across = (d - radius) / radius;
        const double round = std::sqrt(std::max(0.0, 1.0 - across * across)) * capRound;
        const double node = t - 22.0 - l.length * std::floor((t - 22.0) / l.length + 0.5);
        const double ridge = std::exp(-square(node / 0.7));
        s.height = base + radius * 0.8 * round * (1.0 + 0.06 * std::exp(-square(node / 2.5)))
            + 0.45 * ridge * round;
        const double streak = streaks[size_t(side)].at(t / l.length, d / m);
        Rgb colour = mix(rgb(188, 150, 80), rgb(226, 196, 122), streak);
        colour = mix(colour, rgb(150, 140, 78), 0.5 * std::exp(-square(node / 3.0)));
        if (node > -1.3 && node < -0.4)
            colour = colour * 0.62; // the dark ring under the node's lip
        if (hashUnit(95 + quint32(side), floorMod(int(std::floor(t * 1.5)), l.length * 3 / 2),
                int(std::floor(d * 1.5)))
            < 0.02)
            colour = colour * 0.8;
        s.albedo = colour;
        s.specular = 0.32;
        s.shininess = 28;
        return s;
    };
    const auto shadowStrip = [&](double into) { return sightEdge(into / 1.3, rgb(44, 34, 20)); };

    art.relief(
        [&](double x, double y) {
            // The top and bottom canes lie over the side canes and stop just short of the
            // canvas edge, their cut ends rounded off.
            const double endDist = std::min(x, c - x) - endGap;
            const double capRound
                = endDist < 1.0 ? std::sqrt(std::max(0.0, 1.0 - square(1.0 - endDist))) : 1.0;
            if (endDist > 0.0 && y < cane)
                return caneSurface(Side::Top, x - m, y, radius, capRound);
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
        for (int band = 0; band < 2; ++band) {
            for (int turn = 0; turn < 2; ++turn) {
                const double shift = (turn - 0.5) * 1.5;
                const QPointF from = band == 0 ? atCorner(corner, 3.0 + shift, 3.0 - shift)
                                               : atCorner(corner, 3.0 - shift, 10.0 - shift);
                const QPointF to = band == 0 ? atCorner(corner, 10.0 + shift, 10.0 - shift)
                                             : atCorner(corner, 10.0 - shift, 3.0 - shift);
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
    const Profile board { { 0.0, 0.0 }, { 0.8, 1.3 }, { 2.2, 2.0 }, { 12.0, 2.0 }, { 13.4, 1.3 },
        { 14.1, 0.6 } };
    std::vector<WoodGrain> grains;
    for (quint32 i = 0; i < 4; ++i)
        grains.push_back({ TileNoise(101 + i, 2, 2, 3), TileNoise(111 + i, 5, 2, 2), 0.2, 0.9 });
    const WoodGrain blockGrain { TileNoise(105, 1, 1, 3), TileNoise(115, 2, 1, 2), 0.3, 0.6 };
    const TileNoise fibres(126, 3, 2 * 15, 2);
    // A few long cracks per piece along each board, split along the grain.
    struct Crack
    {
        double t, length, d;
    };
    std::array<std::vector<Crack>, 4> cracks;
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
            const double along = t - crack.t - l.length * std::floor((t - crack.t) / l.length);
            if (along < crack.length) {
                const double open = std::sin(Pi * along / crack.length);
                const double centre = crack.d + 0.6 * std::sin(along * 0.3);
                split = std::max(
                    split, open * (1.0 - smoothstep(0.0, 0.25 + 0.3 * open, std::abs(d - centre))));
            }
        }
        s.height -= 0.8 * split;
        const int ix = int(std::floor(x * FrameArt::Scale));
        const int iy = int(std::floor(y * FrameArt::Scale));
        const double speck = hashUnit(125, floorMod(ix, period), floorMod(iy, period)) - 0.5;
        Rgb colour = mix(rgb(100, 95, 87), rgb(176, 172, 162), 0.3 + 0.35 * grain + 0.45 * fibre);
        colour = mix(colour, rgb(156, 136, 108), 0.5 * smoothstep(0.45, 0.7, patch));
        colour = colour * (1.0 + 0.05 * speck);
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
            if ((left || right) && (top || bottom)) {
                // A square block at each corner, standing a little proud, that the four
                // boards butt against; its edges are worn round.
                const double bx = left ? x : c - x;
                const double by = top ? y : c - y;
                const double edge = std::min({ bx, by, m - bx, m - by });
                const double grain = blockGrain.at(bx, by, m, m);
                const double fibre = fibres.at(bx / l.length, by / m);
                Surface s;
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
            const double t = (top || bottom) ? x - m : y - m;
            const double d = top ? y : bottom ? c - y : left ? x : c - x;
            Surface s = boardSurface(side, t, d, x, y, 0.0);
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
    Rng rng(132);
    std::vector<Placement> placements;
    for (int i = 0; i < 4; ++i)
        placements.push_back({ (i + rng.range(0.2, 0.8)) * l.length / 4.0, rng.range(-Pi, Pi),
            rng.range(7.0, 8.5), 4, true });
    for (int i = 0; i < 5; ++i) {
        const double hand = i % 2 == 0 ? -1.0 : 1.0;
        placements.push_back({ (i + rng.range(0.3, 0.7)) * l.length / 5.0,
            hand * rng.range(0.9, 1.5) + (rng.chance(0.5) ? 0.0 : Pi * 0.15), rng.range(8.5, 10.0),
            rng.below(4), false });
    }

    QPainter p;
    FrameArt::begin(p, art.band());
    for (Side side : AllSides) {
        p.save();
        p.setClipPath(sideRegion(l, side));
        for (bool behind : { true, false }) {
            if (!behind) {
                QPainterPath stem;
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
            for (int k = -1; k <= 3; ++k) {
                for (const Placement &leaf : placements) {
                    if (leaf.behind != behind)
                        continue;
                    const double t = leaf.t + k * l.length;
                    const QPointF base = toCanvas(l, side, t, stemDepth(t));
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

// ---------------------------------------------------------------------------------------
// Writing the frame library

struct FrameDesign
{
    const char *category;
    const char *name;
    Pieces (*make)();
};

const FrameDesign Library[] = {
    { "Modern", "Knit Roses", knitRoses },
    { "Modern", "Brushed Steel", brushedSteel },
    { "Modern", "Simple Mat", simpleMat },
    { "Classic", "Gilded Wood", gildedWood },
    { "Classic", "Dark Walnut", darkWalnut },
    { "Classic", "Silver Leaf", silverLeaf },
    { "Natural", "Bamboo", bamboo },
    { "Natural", "Driftwood", driftwood },
    { "Natural", "Ivy", ivy },
};

Error writeBmp(const QString &path, const QImage &image)
{
    QImageWriter writer(path, "bmp");
    if (!writer.write(image.convertToFormat(QImage::Format_RGB888)))
        return QStringLiteral("cannot write %1: %2").arg(path, writer.errorString());
    return {};
}

Error writeFrame(const QString &folder, const Pieces &pieces)
{
    if (!QDir().mkpath(folder))
        return QStringLiteral("cannot make the folder %1").arg(folder);
    QImage sample(4, 4, QImage::Format_RGB32);
    sample.fill(KeyColour);
    const std::pair<const char *, const QImage *> files[] = {
        { "S_L.bmp", &pieces.left },
        { "S_R.bmp", &pieces.right },
        { "S_T.bmp", &pieces.top },
        { "S_B.bmp", &pieces.bottom },
        { "C_TL.bmp", &pieces.topLeft },
        { "C_TR.bmp", &pieces.topRight },
        { "C_BL.bmp", &pieces.bottomLeft },
        { "C_BR.bmp", &pieces.bottomRight },
        { "TP.bmp", &sample },
    };
    for (const auto &[name, image] : files) {
        const Error error = writeBmp(QDir(folder).filePath(QLatin1String(name)), *image);
        if (!error.isEmpty())
            return error;
    }
    return {};
}

Error writeFrames(const QString &folder)
{
    for (const FrameDesign &design : Library) {
        const QString path = QDir(folder).filePath(
            QLatin1String(design.category) + QLatin1Char('/') + QLatin1String(design.name));
        const Error error = writeFrame(path, design.make());
        if (!error.isEmpty())
            return error;
    }
    return {};
}

// ---------------------------------------------------------------------------------------
// Album backgrounds: small pictures that tile seamlessly, every texture periodic in the
// picture's size and everything drawn near an edge drawn again across it.

using Texel = std::function<Rgb(double u, double v)>; // u, v in [0, 1) across the picture

// Averages 4 x 4 samples per pixel.
QImage tileImage(int size, const Texel &texel)
{
    QImage image(size, size, QImage::Format_RGB32);
    constexpr int Samples = 4;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Rgb sum;
            for (int sy = 0; sy < Samples; ++sy)
                for (int sx = 0; sx < Samples; ++sx)
                    sum = sum
                        + texel(
                            (x + (sx + 0.5) / Samples) / size, (y + (sy + 0.5) / Samples) / size);
            image.setPixel(x, y, toPixel(sum * (1.0 / (Samples * Samples))));
        }
    }
    return image;
}

// Draws with the painter nine times, shifted by the tile size each way, so whatever crosses
// an edge comes back in on the opposite one.
void drawWrapped(QPainter &p, int size, const std::function<void()> &draw)
{
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            p.save();
            p.translate(dx * size, dy * size);
            draw();
            p.restore();
        }
    }
}

QImage paperBackground()
{
    constexpr int Size = 128;
    const TileNoise mottle(201, 4, 4, 4);
    const TileNoise fine(202, 24, 24, 2);
    QImage image = tileImage(Size, [&](double u, double v) {
        const double grain = hashUnit(203, int(u * Size * 4), int(v * Size * 4)) - 0.5;
        const double shade
            = 0.07 * (mottle.at(u, v) - 0.5) + 0.025 * (fine.at(u, v) - 0.5) + 0.02 * grain;
        return rgb(246, 241, 228) * (1.0 + shade);
    });
    // Fibres caught in the sheet.
    QPainter p(&image);
    antialias(p);
    Rng rng(204);
    for (int i = 0; i < 70; ++i) {
        const QPointF from(rng.range(0, Size), rng.range(0, Size));
        const double angle = rng.range(0, 2 * Pi);
        const double length = rng.range(5, 15);
        const QPointF to = from + QPointF(std::cos(angle), std::sin(angle)) * length;
        const QPointF bend = (from + to) / 2 + QPointF(rng.range(-2.5, 2.5), rng.range(-2.5, 2.5));
        const bool dark = rng.chance(0.6);
        const QColor colour = dark ? QColor(170, 156, 130, int(rng.range(25, 55)))
                                   : QColor(255, 255, 252, int(rng.range(60, 110)));
        const double width = rng.range(0.35, 0.7);
        QPainterPath fibre(from);
        fibre.quadTo(bend, to);
        drawWrapped(p, Size,
            [&] { p.strokePath(fibre, QPen(colour, width, Qt::SolidLine, Qt::RoundCap)); });
    }
    p.end();
    return image;
}

QImage linenBackground()
{
    constexpr int Size = 128;
    constexpr int Threads = 64; // two pixels a thread
    const TileNoise slubsAlongWarp(211, Threads, 3, 2);
    const TileNoise slubsAlongWeft(212, 3, Threads, 2);
    const TileNoise mottle(213, 3, 3, 3);
    return tileImage(Size, [&](double u, double v) {
        const double fx = u * Threads;
        const double fy = v * Threads;
        const int i = int(std::floor(fx));
        const int j = int(std::floor(fy));
        // Plain weave: warp and weft take turns on top. Threads vary in thickness and tone,
        // with the slubs linen is known for.
        const bool warpOnTop = (i + j) % 2 == 0;
        const double warpTone = 0.94 + 0.1 * hashUnit(214, floorMod(i, Threads))
            + 0.18 * (slubsAlongWarp.at(u, v) - 0.5);
        const double weftTone = 0.92 + 0.1 * hashUnit(215, floorMod(j, Threads))
            + 0.18 * (slubsAlongWeft.at(u, v) - 0.5);
        const double across = warpOnTop ? fract(fx) : fract(fy);
        const double round = 0.72 + 0.28 * std::sin(Pi * across);
        const double tone = (warpOnTop ? warpTone : weftTone) * round;
        const Rgb thread = warpOnTop ? rgb(226, 216, 196) : rgb(214, 202, 180);
        return thread * (tone * (1.0 + 0.05 * (mottle.at(u, v) - 0.5)));
    });
}

QImage marbleBackground()
{
    constexpr int Size = 192;
    const TileNoise turbulence(221, 2, 2, 6);
    const TileNoise crossTurbulence(222, 3, 3, 5);
    const TileNoise clouds(223, 2, 2, 4);
    return tileImage(Size, [&](double u, double v) {
        // Veins follow a sine across the tile, bent by turbulence; whole periods keep the
        // tile seamless. A soft grey cloud round each vein, a sharp line in it.
        const double phase = 2 * Pi * (u + v) + 5.0 * turbulence.at(u, v);
        const double nearVein = 1.0 - std::abs(std::sin(phase));
        const double crossPhase = 2 * Pi * (2 * u - v) + 7.0 * crossTurbulence.at(u, v);
        const double nearCross = 1.0 - std::abs(std::sin(crossPhase));
        Rgb c = mix(rgb(243, 241, 237), rgb(226, 224, 219), smoothstep(0.35, 0.7, clouds.at(u, v)));
        c = mix(c, rgb(196, 194, 190), 0.55 * std::pow(nearVein, 5));
        c = mix(c, rgb(120, 122, 128), 0.75 * std::pow(nearVein, 22));
        c = mix(c, rgb(160, 156, 150), 0.45 * std::pow(nearCross, 45));
        return c;
    });
}

QImage starsBackground()
{
    constexpr int Size = 160;
    const TileNoise haze(231, 3, 3, 4);
    QImage image = tileImage(Size, [&](double u, double v) {
        const double glow = smoothstep(0.35, 0.85, haze.at(u, v));
        return mix(rgb(6, 11, 32), rgb(24, 36, 82), glow);
    });
    // Stars add light to the pixels round them, wrapping across the edges.
    std::vector<Rgb> light(size_t(Size) * Size);
    Rng rng(232);
    const Rgb tints[] = { rgb(255, 255, 255), rgb(200, 218, 255), rgb(255, 236, 200) };
    const auto addStar = [&](double sx, double sy, double brightness, double radius, Rgb tint,
                             bool spikes) {
        const int reach = spikes ? 5 : 3;
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                const int px = int(std::floor(sx)) + dx;
                const int py = int(std::floor(sy)) + dy;
                const double ox = px + 0.5 - sx;
                const double oy = py + 0.5 - sy;
                double amount = std::exp(-(ox * ox + oy * oy) / (2 * radius * radius));
                if (spikes) {
                    amount += 0.35 * std::exp(-std::abs(ox) / 1.3) * std::exp(-oy * oy / 0.3);
                    amount += 0.35 * std::exp(-std::abs(oy) / 1.3) * std::exp(-ox * ox / 0.3);
                }
                Rgb &pixel = light[size_t(floorMod(py, Size)) * Size + size_t(floorMod(px, Size))];
                pixel = pixel + tint * (brightness * amount);
            }
        }
    };
    for (int i = 0; i < 140; ++i) {
        const double brightness = 0.12 + 0.75 * std::pow(rng.unit(), 3.0);
        addStar(rng.range(0, Size), rng.range(0, Size), brightness, 0.45 + 0.25 * brightness,
            tints[rng.below(3)], false);
    }
    for (int i = 0; i < 7; ++i)
        addStar(rng.range(0, Size), rng.range(0, Size), rng.range(0.8, 1.1), 0.75,
            tints[rng.below(3)], true);
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            const Rgb sky = fromPixel(image.pixel(x, y));
            image.setPixel(x, y, toPixel(sky + light[size_t(y) * Size + x]));
        }
    }
    return image;
}

Error writeJpeg(const QString &path, const QImage &image)
{
    QImageWriter writer(path, "jpeg");
    writer.setQuality(90);
    if (!writer.write(image))
        return QStringLiteral("cannot write %1: %2").arg(path, writer.errorString());
    return {};
}

Error writeBackgrounds(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return QStringLiteral("cannot make the folder %1").arg(folder);
    // backgnd.jpg beside these is the patterned border's default and is made otherwise.
    const std::pair<const char *, QImage (*)()> backgrounds[] = {
        { "paper.jpg", paperBackground },
        { "linen.jpg", linenBackground },
        { "marble.jpg", marbleBackground },
        { "stars.jpg", starsBackground },
    };
    for (const auto &[name, make] : backgrounds) {
        const Error error = writeJpeg(QDir(folder).filePath(QLatin1String(name)), make());
        if (!error.isEmpty())
            return error;
    }
    return {};
}

// ---------------------------------------------------------------------------------------
// The frame preview picture: a tree under the sun, painted in short strokes on canvas.

QImage paintSample()
{
    constexpr int Size = 128;
    constexpr int Up = 2; // painted at twice the size, then reduced
    QImage big(Size * Up, Size * Up, QImage::Format_ARGB32_Premultiplied);
    big.fill(QColor(214, 204, 182));
    QPainter p(&big);
    p.scale(Up, Up);
    antialias(p);
    Rng rng(301);

    const auto dab
        = [&](QPointF at, double length, double width, double degrees, Rgb colour, double alpha) {
              p.save();
              p.translate(at);
              p.rotate(degrees);
              p.setBrush(toColor(colour, alpha));
              p.drawEllipse(QPointF(0, 0), length / 2, width / 2);
              p.restore();
          };
    const auto vary = [&](Rgb c, double amount) {
        const double shift = rng.range(-amount, amount);
        return c * (1.0 + shift) + Rgb { rng.range(-0.02, 0.02), rng.range(-0.02, 0.02), 0.0 };
    };

    const QPointF sun(96, 28);
    const double horizon = 86;

    // Sky, lighter and warmer towards the horizon and round the sun.
    const Ramp sky { { 0.0, rgb(46, 98, 178) }, { 0.55, rgb(106, 156, 212) },
        { 1.0, rgb(220, 226, 206) } };
    for (double y = -2; y < horizon + 3; y += 1.4) {
        for (double x = -4; x < Size + 4; x += 2.4) {
            const QPointF at(x + rng.range(-1.4, 1.4), y + rng.range(-0.7, 0.7));
            const double glow = std::exp(-std::hypot(at.x() - sun.x(), at.y() - sun.y()) / 18.0);
            const Rgb c = mix(sky.at(at.y() / horizon), rgb(255, 238, 186), glow * 0.9);
            dab(at, rng.range(4.0, 7.0), rng.range(1.6, 2.6), rng.range(-14, 14), vary(c, 0.04),
                0.85);
        }
    }

    // The sun: strokes swirling round a bright middle, a ring of glow strokes outside.
    for (int i = 0; i < 110; ++i) {
        const double angle = rng.range(0, 2 * Pi);
        const double r = rng.range(9, 17);
        const QPointF at = sun + QPointF(std::cos(angle), std::sin(angle)) * r;
        dab(at, rng.range(3, 5), 1.6, angle * 180 / Pi + 90, rgb(255, 232, 160),
            0.75 * (1.0 - (r - 9) / 9));
    }
    for (int i = 0; i < 170; ++i) {
        const double angle = rng.range(0, 2 * Pi);
        const double r = std::sqrt(rng.unit()) * 10.0;
        const QPointF at = sun + QPointF(std::cos(angle), std::sin(angle)) * r;
        const Rgb c = mix(rgb(255, 252, 226), rgb(255, 206, 84), r / 10.0);
        dab(at, rng.range(2.5, 4.0), 1.7, angle * 180 / Pi + 90, vary(c, 0.02), 0.9);
    }

    // Far hills, blue with distance.
    for (double x = -4; x < Size + 4; x += 2.0) {
        const double top = 80 - 5 * std::sin(x * 0.045 + 1.0) - 2.5 * std::sin(x * 0.13 + 0.4);
        for (double y = top; y < horizon + 4; y += 1.5) {
            const Rgb c = mix(rgb(112, 142, 160), rgb(92, 128, 104), (y - top) / 10.0);
            dab(QPointF(x + rng.range(-1, 1), y + rng.range(-0.5, 0.5)), rng.range(3.5, 5.5), 1.8,
                rng.range(-20, 20), vary(c, 0.05), 0.9);
        }
    }

    // The meadow: lit and yellowish far off, deeper green close by.
    for (double y = horizon - 2; y < Size + 3; y += 1.3) {
        const double near = (y - horizon) / (Size - horizon);
        for (double x = -4; x < Size + 4; x += 2.6) {
            Rgb c = mix(rgb(150, 184, 84), rgb(58, 112, 42), near);
            if (rng.chance(0.12))
                c = mix(c, rgb(206, 206, 98), 0.6);
            dab(QPointF(x + rng.range(-1.3, 1.3), y + rng.range(-0.6, 0.6)),
                rng.range(4.0, 6.5) * (0.7 + 0.5 * near), 1.8 + near, rng.range(-12, 12),
                vary(c, 0.06), 0.85);
        }
    }
    // The tree's shadow, thrown to the left by the sun.
    for (int i = 0; i < 60; ++i) {
        const QPointF at(rng.range(18, 50), rng.range(111, 117));
        dab(at, rng.range(4, 7), 2.0, rng.range(-8, 8), vary(rgb(42, 84, 36), 0.08), 0.6);
    }
    // Grass blades and flowers in the foreground.
    for (int i = 0; i < 90; ++i) {
        const QPointF at(rng.range(0, Size), rng.range(104, Size + 2));
        dab(at, rng.range(3, 5), 1.0, rng.range(-110, -70),
            vary(rng.chance(0.5) ? rgb(36, 86, 30) : rgb(128, 170, 64), 0.1), 0.8);
    }
    const Rgb flowers[]
        = { rgb(250, 248, 236), rgb(250, 214, 64), rgb(222, 64, 58), rgb(190, 120, 210) };
    for (int i = 0; i < 26; ++i) {
        const QPointF at(rng.range(2, Size - 2), rng.range(100, Size - 2));
        dab(at, 1.8, 1.5, 0, flowers[rng.below(4)], 0.95);
    }

    // The trunk and main branches, lit on the sun's side.
    const QPointF base(44, 114);
    for (int i = 0; i < 120; ++i) {
        const double f = rng.unit(); // 0 at the foot, 1 at the crown
        const double width = 6.5 - 3.5 * f;
        const double across = rng.range(-0.5, 0.5);
        const QPointF at(base.x() + 1.5 * f + across * width, base.y() - 52 * f);
        const Rgb c = mix(rgb(64, 42, 26), rgb(150, 106, 64), across + 0.5);
        dab(at, rng.range(3, 5), 1.6, 90 + rng.range(-8, 8), vary(c, 0.08), 0.9);
    }
    const std::array<std::pair<QPointF, QPointF>, 4> branches { {
        { { 45, 78 }, { 30, 60 } },
        { { 45, 74 }, { 62, 56 } },
        { { 45, 70 }, { 40, 50 } },
        { { 45, 76 }, { 54, 60 } },
    } };
    for (const auto &[from, to] : branches) {
        for (int i = 0; i < 14; ++i) {
            const double f = i / 13.0;
            const QPointF at = from + (to - from) * f;
            const double degrees = std::atan2(to.y() - from.y(), to.x() - from.x()) * 180 / Pi;
            dab(at, 3.5, 2.2 - f, degrees, vary(rgb(84, 58, 36), 0.1), 0.9);
        }
    }

    // The crown: clumps of leaf strokes, lit towards the sun and dark beneath.
    const Ramp foliage { { 0.0, rgb(22, 58, 30) }, { 0.35, rgb(50, 104, 44) },
        { 0.65, rgb(100, 156, 56) }, { 0.85, rgb(162, 198, 80) }, { 1.0, rgb(214, 222, 122) } };
    struct Clump
    {
        QPointF centre;
        double radius;
    };
    const Clump clumps[] = { { { 28, 56 }, 13 }, { { 62, 54 }, 14 }, { { 44, 46 }, 21 },
        { { 32, 36 }, 13 }, { { 58, 36 }, 13 }, { { 46, 26 }, 13 } };
    for (const Clump &clump : clumps) {
        const QPointF toSun = sun - clump.centre;
        const double sunDistance = std::hypot(toSun.x(), toSun.y());
        for (int i = 0; i < int(clump.radius * clump.radius * 0.9); ++i) {
            const double angle = rng.range(0, 2 * Pi);
            const double r = std::sqrt(rng.unit()) * clump.radius;
            const QPointF offset(std::cos(angle) * r, std::sin(angle) * r);
            const double facing
                = (offset.x() * toSun.x() + offset.y() * toSun.y()) / (clump.radius * sunDistance);
            const double lightness = std::clamp(
                0.45 + 0.45 * facing - 0.25 * (offset.y() / clump.radius) + rng.range(-0.12, 0.12),
                0.0, 1.0);
            dab(clump.centre + offset, rng.range(3.0, 4.5), rng.range(1.8, 2.6), rng.range(0, 180),
                vary(foliage.at(lightness), 0.05), 0.9);
        }
    }
    p.end();

    // Canvas: a plain weave of threads about three pixels apart shows through the paint.
    QImage picture = big.scaled(Size, Size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_RGB32);
    constexpr double Pitch = 3.0;
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            double weave = 0.0;
            constexpr int Samples = 4;
            for (int sy = 0; sy < Samples; ++sy) {
                for (int sx = 0; sx < Samples; ++sx) {
                    const double fx = (x + (sx + 0.5) / Samples) / Pitch;
                    const double fy = (y + (sy + 0.5) / Samples) / Pitch;
                    const int i = int(std::floor(fx));
                    const int j = int(std::floor(fy));
                    const bool warpOnTop = (i + j) % 2 == 0;
                    const double across = warpOnTop ? fract(fx) : fract(fy);
                    const double along = warpOnTop ? fract(fy) : fract(fx);
                    // Brightest on a thread's crown, dark in the gaps and where it dives.
                    weave += std::sin(Pi * across) * (0.75 + 0.25 * std::sin(Pi * along));
                }
            }
            weave /= Samples * Samples;
            const double factor = 0.86 + 0.2 * weave + 0.03 * (hashUnit(302, x, y) - 0.5);
            const QRgb c = picture.pixel(x, y);
            picture.setPixel(x, y,
                qRgb(channel(qRed(c) / 255.0 * factor), channel(qGreen(c) / 255.0 * factor),
                    channel(qBlue(c) / 255.0 * factor)));
        }
    }
    return picture;
}

Error writeSample(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return QStringLiteral("cannot make the folder %1").arg(folder);
    QImageWriter writer(path, "png");
    if (!writer.write(paintSample()))
        return QStringLiteral("cannot write %1: %2").arg(path, writer.errorString());
    return {};
}

int usage()
{
    std::fputs("usage: orvella_framemaker frames OUTDIR\n"
               "       orvella_framemaker backgrounds OUTDIR\n"
               "       orvella_framemaker sample OUTFILE.png\n",
        stderr);
    return 2;
}

} // namespace
} // namespace Orvella

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() != 2)
        return Orvella::usage();
    const QString &mode = arguments[0];
    Orvella::Error error;
    if (mode == QLatin1String("frames"))
        error = Orvella::writeFrames(arguments[1]);
    else if (mode == QLatin1String("backgrounds"))
        error = Orvella::writeBackgrounds(arguments[1]);
    else if (mode == QLatin1String("sample"))
        error = Orvella::writeSample(arguments[1]);
    else
        return Orvella::usage();
    if (!error.isEmpty()) {
        std::fprintf(stderr, "orvella_framemaker: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
