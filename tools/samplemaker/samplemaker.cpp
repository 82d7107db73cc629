// orvella_samplemaker: draws photo-like pictures for Orvella's bundled samples and benchmarks.
//
//   orvella_samplemaker samples OUTDIR        the sample photographs kept in samples/
//   orvella_samplemaker large COUNT OUTDIR    COUNT 4000 x 3000 JPEGs, large-001.jpg ...
//
// Every picture comes from a fixed seed, so a run writes the same bytes each time on a
// given machine and Qt build. Scenes are laid out in fractions of the frame, so any of
// them can be drawn at any size; textures and grain make them look photographed rather
// than drawn.

#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QLinearGradient>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSaveFile>
#include <QTransform>

#include <turbojpeg.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <random>
#include <unordered_map>
#include <vector>

namespace Orvella {
namespace {

// Paints synthetic photographs with QPainter and saves them as JPEG, BMP or GIF. main picks
// writeSamples or writeLarge, which get each picture from renderPhoto; that seeds one Rng, passes
// it to a scene function, then darkens the corners, blurs a little and adds grain. Scene functions
// paint from back to front and share that generator, so adding, removing or moving a random draw
// changes what comes after it. Scenes with open water close their painter, let paintWater work on
// the pixels, then open a second one. Pictures then go to TurboJPEG, or through a palette to Qt's
// BMP writer or the GIF encoder here.
constexpr double Pi = std::numbers::pi;

// ---------------------------------------------------------------------------------------
// Randomness and noise

// std::mt19937's output sequence is fixed by the C++ standard; the distributions are not,
// so values are mapped to ranges here rather than through <random>'s distributions.
class Rng
{
public:
    // Copying an Rng copies the engine's state, so two copies replay the same sequence
    // independently. drawTallTree depends on this to paint one meadow in two passes.
    explicit Rng(quint32 seed)
        : m_engine(seed)
    { }

    // The engine's result type may be wider than 32 bits, though its values fit in 32, hence the
    // cast.
    quint32 bits() { return quint32(m_engine()); }
    // The largest draw gives 4294967295 / 4294967296, which a double holds exactly and which is
    // still below 1. below() depends on that to stay under its count.
    double unit() { return double(bits()) / 4294967296.0; } // [0, 1)
    double range(double low, double high) { return low + (high - low) * unit(); }
    // Gives 0 to count - 1 for a positive count: with count 6, a draw of 0.99 becomes int(5.94) =
    // 5.
    int below(int count) { return int(unit() * count); }
    bool chance(double probability) { return unit() < probability; }

private:
    std::mt19937 m_engine;
};

// Eases from 0 at edge0 to 1 at edge1, flat at both ends. The edges may be given in falling order
// to get a falling curve: smoothstep(1.0, 0.45, y) is 1 up to y = 0.45, 0.5 at y = 0.725 and 0 at
// y = 1. They must differ, because their difference is the divisor.
double smoothstep(double edge0, double edge1, double v)
{
    const double t = std::clamp((v - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// Smooth fractal value noise over the unit square: octaves of random lattices, each twice
// as fine and half as strong as the one before. Values lie in [0, 1], mostly near 0.5.
class FractalNoise
{
public:
    // Fills the lattices from rng, coarsest first. The number of values taken depends on the cell
    // counts, and callers derive cellsDown from the frame's shape, so a different aspect ratio
    // also shifts every later draw from the same generator. At least one octave is needed, or
    // total stays 0.
    FractalNoise(Rng &rng, double cellsAcross, double cellsDown, int octaves)
    {
        double amplitude = 1.0;
        double total = 0.0;
        for (int o = 0; o < octaves; ++o) {
            Octave octave;
            octave.cellsX = std::max(1, int(std::ceil(cellsAcross * (1 << o))));
            octave.cellsY = std::max(1, int(std::ceil(cellsDown * (1 << o))));
            octave.amplitude = amplitude;
            // A row of n cells has n + 1 lattice points, since each cell interpolates between the
            // points on both of its sides.
            octave.values.resize(size_t(octave.cellsX + 1) * size_t(octave.cellsY + 1));
            for (float &value : octave.values)
                value = float(rng.unit());
            total += amplitude;
            amplitude *= 0.5;
            m_octaves.push_back(std::move(octave));
        }
        // Brings the weighted sum back into [0, 1]. With four octaves the weights are 1 + 0.5 +
        // 0.25 + 0.125 = 1.875, so the scale is 1 / 1.875.
        m_scale = 1.0 / total;
    }

    double at(double x, double y) const
    {
        // Coordinates outside the unit square take the value at its edge, which keeps the lattice
        // indices below in range.
        x = std::clamp(x, 0.0, 1.0);
        y = std::clamp(y, 0.0, 1.0);
        double sum = 0.0;
        for (const Octave &o : m_octaves) {
            const double fx = x * o.cellsX;
            const double fy = y * o.cellsY;
            // At x = 1, fx equals cellsX, which would be a cell past the last one. Holding ix at
            // cellsX - 1 makes fx - ix equal 1, so the result is the last lattice point and ix + 1
            // stays inside the row.
            const int ix = std::min(int(fx), o.cellsX - 1);
            const int iy = std::min(int(fy), o.cellsY - 1);
            // Easing the position within the cell makes the slope zero at lattice points, so the
            // cell borders do not show as creases.
            const double tx = smoothstep(0.0, 1.0, fx - ix);
            const double ty = smoothstep(0.0, 1.0, fy - iy);
            // Lattice points are stored row by row, cellsX + 1 to a row; row1 is the row just
            // below, and it exists because iy is at most cellsY - 1.
            const float *row0 = &o.values[size_t(iy) * size_t(o.cellsX + 1)];
            const float *row1 = row0 + o.cellsX + 1;
            const double top = row0[ix] + (row0[ix + 1] - row0[ix]) * tx;
            const double bottom = row1[ix] + (row1[ix + 1] - row1[ix]) * tx;
            sum += o.amplitude * (top + (bottom - top) * ty);
        }
        return sum * m_scale;
    }

private:
    struct Octave
    {
        int cellsX = 1;
        int cellsY = 1;
        double amplitude = 1.0;
        std::vector<float> values;
    };
    std::vector<Octave> m_octaves;
    double m_scale = 1.0;
};

// ---------------------------------------------------------------------------------------
// Colours, frames and light

QColor mix(const QColor &a, const QColor &b, double t)
{
    // Callers may pass a t computed from noise or light; anything outside 0 to 1 gives one of the
    // two end colours. Alpha is blended along with the other channels.
    t = std::clamp(t, 0.0, 1.0);
    const auto lerp = [t](float x, float y) { return float(x + (y - x) * t); };
    return QColor::fromRgbF(lerp(a.redF(), b.redF()), lerp(a.greenF(), b.greenF()),
        lerp(a.blueF(), b.blueF()), lerp(a.alphaF(), b.alphaF()));
}

// Replaces the alpha instead of scaling it, so a colour that was already translucent does not
// become more so. Values outside 0 to 1 are clamped.
QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return colour;
}

// The colour of a surface under light of the given tint.
QColor lit(const QColor &surface, const QColor &light)
{
    // Multiplies channel by channel, so light can darken a surface but not brighten it: a channel
    // of 200 under 222 becomes 200 * 222 / 255 = 174. The result is opaque, as the surface's alpha
    // is not carried over; apply withAlpha after lit, not before.
    return QColor(surface.red() * light.red() / 255, surface.green() * light.green() / 255,
        surface.blue() * light.blue() / 255);
}

// The picture being drawn; scenes place things in fractions of its width and height.
struct Frame
{
    double w = 0;
    double h = 0;

    double x(double fx) const { return fx * w; }
    double y(double fy) const { return fy * h; }
    // Based on the shorter side, so that something sized with u has the same proportions in a wide
    // frame and a tall one: u(0.1) is 90 pixels at both 900 x 1200 and 1200 x 900. Positions use
    // x, y and at instead.
    double u(double fraction) const { return fraction * std::min(w, h); } // shape-keeping sizes
    QPointF at(double fx, double fy) const { return { fx * w, fy * h }; }
    QRectF rect() const { return { 0, 0, w, h }; }
};

// The light of one time of day.
struct Daylight
{
    // The three constants below fill these members by position, so reordering or inserting a
    // colour here means changing them as well; the compiler would accept the old order without
    // complaint, since the members share one type.
    QColor skyTop;
    QColor skyHorizon;
    QColor sun;
    QColor glow;
    QColor cloudLit;
    QColor cloudShade;
    QColor haze; // what distance fades towards
    QColor water; // open water away from reflections
    QColor light; // the tint of sunlit surfaces
};

// Listed in member order: skyTop, skyHorizon, sun, glow, cloudLit, cloudShade, haze, water, light.
const Daylight Noon { QColor(36, 100, 184), QColor(178, 210, 236), QColor(255, 252, 236),
    QColor(255, 248, 222), QColor(255, 255, 255), QColor(166, 178, 198), QColor(188, 208, 226),
    QColor(40, 104, 156), QColor(255, 255, 244) };
const Daylight Morning { QColor(74, 124, 194), QColor(244, 216, 186), QColor(255, 246, 220),
    QColor(255, 228, 180), QColor(255, 247, 234), QColor(164, 158, 182), QColor(222, 212, 206),
    QColor(70, 116, 156), QColor(255, 242, 222) };
const Daylight Golden { QColor(50, 84, 148), QColor(246, 176, 104), QColor(255, 242, 186),
    QColor(255, 186, 100), QColor(255, 216, 168), QColor(148, 116, 138), QColor(228, 184, 150),
    QColor(56, 92, 126), QColor(255, 222, 176) };

// To be called on each new painter of a scene. A QPainter starts with a black one-pixel pen, which
// would outline the filled shapes; the drawing functions expect no pen, and those that set one
// either put Qt::NoPen back or work between save and restore.
void antialias(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setPen(Qt::NoPen);
}

// ---------------------------------------------------------------------------------------
// Texture layers: computed small, stretched over the frame by the painter

QSize layerSize(double width, double height, double maxWidth)
{
    // Shrinks but does not enlarge: a 2560 x 1920 area with maxWidth 640 gives 640 x 480, while a
    // 400-pixel-wide one keeps its size. The floor of 8 keeps a very flat or narrow area from
    // rounding down to an empty image.
    const double scale = std::min(1.0, maxWidth / width);
    return QSize(std::max(8, int(width * scale)), std::max(8, int(height * scale)));
}

// Calls colourAt once per pixel with the pixel's centre in fractions of the layer, so the same
// noise gives the same picture at a different resolution. colourAt must return premultiplied
// colour, because the value is stored directly in a premultiplied image.
template<typename ColourAt> QImage noiseLayer(QSize size, ColourAt colourAt)
{
    QImage layer(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(layer.scanLine(y));
        const double fy = (y + 0.5) / size.height();
        for (int x = 0; x < size.width(); ++x)
            line[x] = colourAt((x + 0.5) / size.width(), fy);
    }
    return layer;
}

// Light and dark blotches for texturing a surface; drawn over the frame, clipped to it.
QImage mottleLayer(Rng &rng, const Frame &f, double cellsAcross, double strength)
{
    // Scaling the cell count by the frame's shape keeps the blotches about as tall as they are
    // wide.
    const FractalNoise noise(rng, cellsAcross, cellsAcross * f.h / f.w, 4);
    // Sixteen pixels per coarse cell leave two for each cell of the fourth octave, which is eight
    // times finer. More pixels would add work without adding detail.
    return noiseLayer(layerSize(f.w, f.h, cellsAcross * 16), [&](double x, double y) {
        // Noise gathers near 0.5, so it is stretched around that value before clamping. Noise of
        // 0.6 at strength 0.3 gives v = 0.35 and an alpha of int(0.35 * 0.3 * 255) = 26.
        const double v = std::clamp((noise.at(x, y) - 0.5) * 3.5, -1.0, 1.0);
        const int a = int(std::abs(v) * strength * 255);
        // Both results are premultiplied: translucent black darkens what lies below, and
        // translucent white, whose channels equal its alpha, lightens it.
        return v < 0 ? qRgba(0, 0, 0, a) : qRgba(a, a, a, a);
    });
}

void paintTexture(
    QPainter &p, const Frame &f, const QPainterPath &clip, const QImage &layer, double opacity)
{
    // The clip and opacity set here would otherwise stay on the painter for everything the scene
    // draws next.
    p.save();
    p.setClipPath(clip);
    p.setOpacity(opacity);
    // The layer is stretched over the whole frame, not over the clip's bounds, so its blotches
    // keep their size and place whatever shape they are clipped to.
    p.drawImage(f.rect(), layer);
    p.restore();
}

// ---------------------------------------------------------------------------------------
// Sky

void paintSky(QPainter &p, const Frame &f, const Daylight &day, double horizon, QPointF sun)
{
    // Two pixels more than the horizon needs, so the sky runs under the edge of the land or water
    // drawn next and rounding leaves no gap.
    const QRectF sky(0, 0, f.w, f.y(horizon) + 2);
    QLinearGradient gradient(0, 0, 0, sky.bottom());
    gradient.setColorAt(0.0, day.skyTop);
    gradient.setColorAt(0.6, mix(day.skyTop, day.skyHorizon, 0.5));
    gradient.setColorAt(1.0, day.skyHorizon);
    p.fillRect(sky, gradient);

    // A wide, weak glow over the sky rectangle alone; it reaches zero alpha at its radius and so
    // has no visible rim.
    QRadialGradient glow(sun, f.u(0.9));
    glow.setColorAt(0.0, withAlpha(day.glow, 0.55));
    glow.setColorAt(0.3, withAlpha(day.glow, 0.16));
    glow.setColorAt(1.0, withAlpha(day.glow, 0.0));
    p.fillRect(sky, glow);
}

void paintSun(QPainter &p, QPointF centre, double radius, const Daylight &day)
{
    // The halo's radius is five times the disc's, so its stop at 0.2 falls exactly on the disc's
    // rim, where the glow colour takes over from the sun colour.
    QRadialGradient halo(centre, radius * 5);
    halo.setColorAt(0.0, withAlpha(day.sun, 0.9));
    halo.setColorAt(0.2, withAlpha(day.glow, 0.45));
    halo.setColorAt(1.0, withAlpha(day.glow, 0.0));
    p.setBrush(halo);
    p.drawEllipse(centre, radius * 5, radius * 5);

    QRadialGradient disc(centre, radius);
    disc.setColorAt(0.0, QColor(255, 255, 255));
    disc.setColorAt(0.85, day.sun);
    // The last 15 percent of the radius fades out, which gives the disc a soft rim over its halo.
    disc.setColorAt(1.0, withAlpha(day.sun, 0.0));
    p.setBrush(disc);
    p.drawEllipse(centre, radius, radius);
}

// Flat-bottomed drifting clouds between top and bottom (fractions of the height).
void paintClouds(QPainter &p, const Frame &f, Rng &rng, const Daylight &day, double top,
    double bottom, double coverage)
{
    const QRectF area(0, f.y(top), f.w, f.y(bottom - top));
    const double across = 2.6;
    // Cells are about twice as wide as tall: clouds stretched along the horizon.
    const FractalNoise noise(rng, across, across * area.height() / area.width() * 2.2, 5);
    // More coverage lowers the noise level at which cloud begins: 0.5 gives 0.52 and 0.3 gives
    // 0.552. As noise gathers near 0.5, small changes here make a large difference to the cloud
    // area.
    const double threshold = 0.6 - coverage * 0.16;
    const QImage layer
        = noiseLayer(layerSize(area.width(), area.height(), 640), [&](double x, double y) {
              // The density computed from v falls away over the lower part of the area, because
              // the second smoothstep has its edges reversed, so clouds thin out to nothing at the
              // bottom edge rather than being cut off there.
              const double v = noise.at(x, y);
              const double density
                  = smoothstep(threshold, threshold + 0.14, v) * smoothstep(1.0, 0.45, y);
              // Thick parts are shaded from below, thin edges glow.
              const double thickness = smoothstep(threshold + 0.05, threshold + 0.28, v)
                  * (0.4 + 0.6 * smoothstep(0.0, 1.0, y));
              const QColor c = mix(day.cloudLit, day.cloudShade, thickness * 0.75);
              // Density becomes alpha, at most 240, so even the thickest cloud lets a little sky
              // through. The colour is premultiplied to match the layer's format.
              return qPremultiply(qRgba(c.red(), c.green(), c.blue(), int(density * 240)));
          });
    p.drawImage(area, layer);
}

// Two curves meet at centre, each bowed upwards because y grows downwards. The pen is at least one
// pixel wide so that a small, distant gull does not disappear, and save and restore keep it from
// reaching later shapes.
void paintGull(QPainter &p, QPointF centre, double span, const QColor &colour)
{
    QPainterPath path;
    path.moveTo(centre + QPointF(-span / 2, span * 0.06));
    path.quadTo(centre + QPointF(-span * 0.25, -span * 0.22), centre);
    path.quadTo(
        centre + QPointF(span * 0.25, -span * 0.22), centre + QPointF(span / 2, span * 0.06));
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, std::max(1.0, span * 0.07), Qt::SolidLine, Qt::RoundCap));
    p.drawPath(path);
    p.restore();
}

// ---------------------------------------------------------------------------------------
// Land

// A hill line across the frame, between top and bottom (fractions of the height).
class Ridge
{
public:
    Ridge(Rng &rng, double top, double bottom, double roughness = 1.0)
        : m_top(top)
        , m_bottom(bottom)
    {
        for (size_t k = 0; k < m_frequency.size(); ++k) {
            // The first wave is slow, about 0.56 to 1.04 cycles across the frame, and sets the
            // overall shape; the other four are faster and add the smaller bumps.
            m_frequency[k] = (k + 1) * rng.range(0.7, 1.3) * (k == 0 ? 0.8 : 1.4);
            m_phase[k] = rng.range(0, 2 * Pi);
            // Higher waves are weaker, and roughness scales them but not the first, so it changes
            // how bumpy the line is while keeping its broad form. m_total gathers the weights for
            // at() to divide by.
            m_amplitude[k] = std::pow(double(k + 1), -1.3) * (k == 0 ? 1.0 : roughness);
            m_total += m_amplitude[k];
        }
    }

    double at(double x) const
    {
        double v = 0;
        for (size_t k = 0; k < m_frequency.size(); ++k)
            v += m_amplitude[k] * std::sin(2 * Pi * m_frequency[k] * x + m_phase[k]);
        // v / m_total lies in [-1, 1], so the line stays between top and bottom: 1 gives m_top, -1
        // gives m_bottom and 0 the middle. Other code relies on these bounds to place things on or
        // below a ridge.
        return m_bottom - (m_bottom - m_top) * (v / m_total + 1) / 2;
    }

    double top() const { return m_top; }

    // The land below the line, down to floor.
    QPainterPath path(const Frame &f, double floor, double from = 0, double to = 1) const
    {
        QPainterPath outline;
        // The line is sampled at 241 points whatever the frame's size, then closed along floor.
        // from and to cut out a part of it, as the far headland and the island do.
        const int steps = 240;
        outline.moveTo(f.x(from), f.y(floor));
        for (int i = 0; i <= steps; ++i) {
            const double x = from + (to - from) * i / steps;
            outline.lineTo(f.x(x), f.y(at(x)));
        }
        outline.lineTo(f.x(to), f.y(floor));
        outline.closeSubpath();
        return outline;
    }

private:
    std::array<double, 5> m_frequency {};
    std::array<double, 5> m_phase {};
    std::array<double, 5> m_amplitude {};
    // Starts at zero because the constructor adds to it.
    double m_total = 0;
    double m_top;
    double m_bottom;
};

// The gradient begins at the highest point the ridge may reach, not at its actual peak, and ends
// at floor. The outline is returned so the caller can clip texture to exactly the land that was
// painted.
QPainterPath paintHill(QPainter &p, const Frame &f, const Ridge &ridge, double floor,
    const QColor &upper, const QColor &lower)
{
    const QPainterPath outline = ridge.path(f, floor);
    QLinearGradient gradient(0, f.y(ridge.top()), 0, f.y(floor));
    gradient.setColorAt(0, upper);
    gradient.setColorAt(1, lower);
    p.setBrush(gradient);
    p.drawPath(outline);
    return outline;
}

// sunSide is the horizontal part of the direction to the sun: its sign chooses which side of the
// tree is light, and its size how sharply the shading turns.
void paintConifer(QPainter &p, QPointF base, double height, const QColor &colour, double sunSide)
{
    const double width = height * 0.36;
    p.setBrush(QColor(74, 54, 38));
    p.drawRect(
        QRectF(base.x() - width * 0.05, base.y() - height * 0.14, width * 0.1, height * 0.14));
    const int tiers = 4;
    for (int t = 0; t < tiers; ++t) {
        const double fraction = double(t) / tiers;
        // Tiers overlap, and each is painted over the one below: the first spans 0.1 to 0.565 of
        // the height, the second 0.255 to 0.71, and the last ends at exactly 1.0. half shrinks
        // from the full half-width to about 51 percent of it.
        const double bottom = base.y() - height * (0.1 + 0.62 * fraction);
        const double top = base.y() - height * (0.42 + 0.58 * (t + 1) / tiers);
        const double half = width / 2 * (1 - 0.65 * fraction);
        QPainterPath tier;
        tier.moveTo(base.x() - half, bottom);
        tier.quadTo(base.x() - half * 0.35, bottom - (bottom - top) * 0.3, base.x(), top);
        tier.quadTo(base.x() + half * 0.35, bottom - (bottom - top) * 0.3, base.x() + half, bottom);
        tier.quadTo(base.x(), bottom - height * 0.04, base.x() - half, bottom);
        // A negative sunSide swaps the two ends of the gradient, which moves the light side to the
        // left without a separate case.
        QLinearGradient shade(base.x() - half * sunSide, 0, base.x() + half * sunSide, 0);
        shade.setColorAt(0, colour.darker(150));
        shade.setColorAt(1, colour.lighter(125));
        p.setBrush(shade);
        p.drawPath(tier);
    }
}

// A clump of foliage: a shaded mass with leaf dabs over it, ragged at the rim.
void paintLeafCluster(QPainter &p, Rng &rng, QPointF centre, double radius, double light,
    const QColor &leaf, QPointF towardsSun)
{
    // The gradient's centre is shifted towards the sun, so the clump is brightest on that side and
    // darkens away from it. light, from 0 to 1, sets how bright that spot gets.
    QRadialGradient g(centre + towardsSun * radius * 0.45, radius * 1.5);
    g.setColorAt(0.0, mix(leaf.darker(125), leaf.lighter(145), light));
    g.setColorAt(1.0, leaf.darker(210));
    p.setBrush(g);
    p.drawEllipse(centre, radius * 0.9, radius * 0.82);
    // Kept because the dabs replace the painter's whole transform; building each one on a copy of
    // outer preserves whatever the caller had set.
    const QTransform outer = p.transform();
    for (int k = 0; k < 11; ++k) {
        const double angle = rng.range(0, 2 * Pi);
        // The square root spreads the dabs evenly over the disc; a plain uniform distance would
        // crowd them at the centre. The factor above 1 lets some of them stick out past the
        // clump's ellipse.
        const double distance = std::sqrt(rng.unit()) * 1.05;
        const QPointF offset(std::cos(angle) * distance, std::sin(angle) * distance);
        // A dab facing the sun is brighter than the clump's own light and one facing away is
        // darker. The random part keeps neighbouring dabs from merging into a smooth gradient.
        const double here
            = std::clamp(light + 0.45 * (offset.x() * towardsSun.x() + offset.y() * towardsSun.y())
                    + rng.range(-0.2, 0.2),
                0.0, 1.0);
        p.setBrush(withAlpha(mix(leaf.darker(190), leaf.lighter(160), here), 0.8));
        const QPointF at = centre + offset * radius * 0.85;
        // Moves the origin to the dab before turning it, so that it rotates about its own centre.
        // The ellipse below is then drawn at the origin.
        p.setTransform(QTransform(outer).translate(at.x(), at.y()).rotate(rng.range(0, 180)));
        p.drawEllipse(
            QPointF(0, 0), radius * rng.range(0.14, 0.24), radius * rng.range(0.08, 0.14));
    }
    p.setTransform(outer);
}

// A broad-leaved tree: a trunk and a crown of leaf clusters lit from the sun's side.
void paintRoundTree(QPainter &p, Rng &rng, QPointF base, double height, const QColor &leaf,
    QPointF towardsSun, int clusters = 24)
{
    const double trunkWidth = height * 0.07;
    QPainterPath trunk;
    trunk.moveTo(base.x() - trunkWidth, base.y());
    trunk.quadTo(base.x() - trunkWidth * 0.4, base.y() - height * 0.2, base.x() - trunkWidth * 0.45,
        base.y() - height * 0.55);
    trunk.lineTo(base.x() + trunkWidth * 0.45, base.y() - height * 0.55);
    trunk.quadTo(
        base.x() + trunkWidth * 0.4, base.y() - height * 0.2, base.x() + trunkWidth, base.y());
    trunk.closeSubpath();
    QLinearGradient bark(base.x() - trunkWidth, 0, base.x() + trunkWidth, 0);
    // The light end of the bark faces the sun, the same side the crown is lit from.
    bark.setColorAt(towardsSun.x() < 0 ? 0 : 1, QColor(120, 94, 70));
    bark.setColorAt(towardsSun.x() < 0 ? 1 : 0, QColor(54, 40, 30));
    p.setBrush(bark);
    p.drawPath(trunk);

    const QPointF crown(base.x(), base.y() - height * 0.62);
    const double rx = height * 0.34;
    const double ry = height * 0.36;
    // A dark mass behind the clusters, so that gaps between them look like shaded foliage and not
    // like sky.
    p.setBrush(leaf.darker(190));
    p.drawEllipse(crown, rx * 0.92, ry * 0.9);

    struct Cluster
    {
        QPointF centre;
        double radius;
        double light;
    };
    std::vector<Cluster> parts;
    for (int i = 0; i < clusters; ++i) {
        const double angle = rng.range(0, 2 * Pi);
        // The square root spreads clusters evenly over the crown, and 0.78 keeps their centres
        // inside it, since each adds a radius of its own.
        const double distance = std::sqrt(rng.unit()) * 0.78;
        const QPointF offset(std::cos(angle) * distance, std::sin(angle) * distance);
        // The dot product is largest on the sun's side. With a direction of (-0.6, -0.8), a
        // cluster at offset (-0.3, -0.4) gets 0.5 + 0.5 * 0.5 = 0.75. Negative y points up.
        const double light
            = 0.5 + 0.5 * (offset.x() * towardsSun.x() + offset.y() * towardsSun.y());
        parts.push_back({ crown + QPointF(offset.x() * rx, offset.y() * ry),
            height * rng.range(0.1, 0.17), light });
    }
    // Painted from dark to light, so sunlit clusters lie on top of shaded ones. The stable sort
    // keeps equal ones in the order they were drawn, which makes the picture repeatable.
    std::stable_sort(parts.begin(), parts.end(),
        [](const Cluster &a, const Cluster &b) { return a.light < b.light; });
    for (const Cluster &c : parts)
        paintLeafCluster(p, rng, c.centre, c.radius, c.light, leaf, towardsSun);
}

// A house seen from its front-left corner: gable to the front, long side receding right.
void paintHouse(QPainter &p, QPointF base, double size, const QColor &wall, const QColor &roof,
    const QColor &light)
{
    const double gw = size; // gable width
    const double wh = size * 0.72; // wall height
    const double rise = size * 0.5; // roof rise
    const double depth = size * 1.4;
    const double dy = size * 0.1; // the long side climbs a little as it recedes
    const double o = size * 0.08; // eaves
    // a, b, c and d are the corners of the front wall, running from bottom left through bottom
    // right and top right to top left. The points named back are the front ones moved by depth to
    // the right and dy upwards. Heights are subtracted because y grows downwards.
    const QPointF a = base;
    const QPointF b(base.x() + gw, base.y());
    const QPointF c(b.x(), b.y() - wh);
    const QPointF d(a.x(), a.y() - wh);
    const QPointF apex(a.x() + gw / 2, a.y() - wh - rise);
    const QPointF back(b.x() + depth, b.y() - dy);
    const QPointF backTop(back.x(), back.y() - wh);
    const QPointF apexBack(apex.x() + depth, apex.y() - dy);

    p.setBrush(QColor(0, 0, 0, 50)); // shadow on the grass
    p.drawEllipse(
        QRectF(a.x() - size * 0.1, a.y() - size * 0.12, gw + depth + size * 0.4, size * 0.3));

    // Long side wall, in shade.
    p.setBrush(lit(wall, light).darker(135));
    p.drawPolygon(QPolygonF { b, back, backTop, c });
    // Gable front, in sun.
    QLinearGradient front(0, apex.y(), 0, a.y());
    front.setColorAt(0, lit(wall, light).lighter(106));
    front.setColorAt(1, lit(wall, light).darker(108));
    p.setBrush(front);
    p.drawPolygon(QPolygonF { a, b, c, apex, d });

    // Chimney, then the roof over it.
    const QPointF chimneyBase = apex + (apexBack - apex) * 0.7 + QPointF(size * 0.1, size * 0.12);
    // The chimney has to be drawn before the roof polygon, which hides its lower end; painted
    // afterwards, it would seem to stand in front of the roof.
    p.setBrush(QColor(150, 84, 64).darker(110));
    p.drawRect(QRectF(chimneyBase.x(), chimneyBase.y() - size * 0.38, size * 0.14, size * 0.38));
    p.setBrush(QColor(60, 50, 48));
    p.drawRect(QRectF(
        chimneyBase.x() - size * 0.02, chimneyBase.y() - size * 0.4, size * 0.18, size * 0.05));

    QLinearGradient roofShade(0, apex.y(), 0, c.y());
    roofShade.setColorAt(0, lit(roof, light).lighter(112));
    roofShade.setColorAt(1, lit(roof, light).darker(115));
    p.setBrush(roofShade);
    p.drawPolygon(QPolygonF { apex + QPointF(-o * 0.3, -o * 0.2), apexBack + QPointF(o * 0.5, 0),
        backTop + QPointF(o, o * 0.9), c + QPointF(o * 0.2, o * 0.9) });
    // The roof's front edge along the gable.
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(
        lit(roof, light).darker(140), size * 0.05, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF { d + QPointF(-o, o * 0.9), apex, c + QPointF(o * 0.2, o * 0.9) });
    p.restore();

    const QColor glass(70, 92, 112);
    const QColor frame(238, 234, 222);
    // pane must hold four corners in order around the window, starting at the top left: the centre
    // is taken from corners 0 and 2, and the glazing bars join the midpoints of opposite edges. As
    // it works on corners rather than a rectangle, the slanted windows on the long side come out
    // right too. It leaves the painter without a pen.
    const auto window = [&](const QPolygonF &pane) {
        p.setBrush(frame);
        p.drawPolygon(pane);
        const QPointF centre = (pane[0] + pane[2]) / 2;
        QPolygonF inner;
        for (const QPointF &corner : pane)
            inner << centre + (corner - centre) * 0.8;
        QLinearGradient g(inner[0], inner[2]);
        g.setColorAt(0, glass.lighter(160));
        g.setColorAt(1, glass);
        p.setBrush(g);
        p.drawPolygon(inner);
        p.setPen(QPen(frame, size * 0.015));
        p.drawLine((inner[0] + inner[1]) / 2, (inner[2] + inner[3]) / 2);
        p.drawLine((inner[1] + inner[2]) / 2, (inner[3] + inner[0]) / 2);
        p.setPen(Qt::NoPen);
    };
    // Gable: an attic window and a door.
    const QPointF g0 = apex + QPointF(-size * 0.09, rise * 0.55);
    window(QPolygonF { g0, g0 + QPointF(size * 0.18, 0), g0 + QPointF(size * 0.18, size * 0.2),
        g0 + QPointF(0, size * 0.2) });
    p.setBrush(QColor(96, 58, 40));
    p.drawRect(QRectF(a.x() + gw * 0.38, a.y() - wh * 0.62, gw * 0.24, wh * 0.62));
    // Long side: windows following its slope.
    for (int i = 0; i < 3; ++i) {
        // The three windows cover 0.14 to 0.30, 0.44 to 0.60 and 0.74 to 0.90 of the wall's
        // length, leaving wall at both ends.
        const double t0 = 0.14 + i * 0.3;
        const double t1 = t0 + 0.16;
        // t runs along the wall and up is a fraction of its height. Subtracting dy * t makes
        // window edges rise at the same slope as the wall itself.
        const auto onWall = [&](double t, double up) {
            return QPointF(b.x() + depth * t, b.y() - dy * t - wh * up);
        };
        window(QPolygonF { onWall(t0, 0.75), onWall(t1, 0.75), onWall(t1, 0.3), onWall(t0, 0.3) });
    }
}

// The petals are one ellipse drawn repeatedly, turned about the flower's centre by equal steps
// from rotation. The gradient is defined in the petal's own coordinates and turns with it, so each
// petal is dark at the middle and light at the tip.
void paintFlower(QPainter &p, QPointF centre, double radius, const QColor &petal,
    const QColor &middle, int petals, double rotation)
{
    const QTransform outer = p.transform();
    QLinearGradient g(0, 0, radius, 0);
    g.setColorAt(0, petal.darker(125));
    g.setColorAt(1, petal.lighter(112));
    p.setBrush(g);
    for (int i = 0; i < petals; ++i) {
        p.setTransform(QTransform(outer)
                           .translate(centre.x(), centre.y())
                           .rotate(rotation + i * 360.0 / petals));
        p.drawEllipse(QPointF(radius * 0.55, 0), radius * 0.5, radius * 0.24);
    }
    // The disc is placed in the caller's coordinates, so the petal transform has to be undone
    // first.
    p.setTransform(outer);
    QRadialGradient disc(centre - QPointF(radius * 0.08, radius * 0.08), radius * 0.3);
    disc.setColorAt(0, middle.lighter(130));
    disc.setColorAt(1, middle.darker(140));
    p.setBrush(disc);
    p.drawEllipse(centre, radius * 0.26, radius * 0.26);
}

// White is listed twice, which makes it twice as likely as the other colours when paintMeadow
// picks an index.
const std::array<QColor, 6> MeadowFlowers { QColor(250, 250, 246), QColor(252, 214, 60),
    QColor(236, 120, 160), QColor(160, 110, 210), QColor(226, 60, 50), QColor(250, 250, 246) };

// Grass blades and small flowers scattered on the land below a ridge, nearer ones larger
// and drawn later. Only those rooted between beyond and nearer (fractions of the height) are
// drawn, so a meadow can be drawn in two passes, behind and in front of something standing
// in it, from two copies of one generator.
void paintMeadow(QPainter &p, Rng rng, const Frame &f, const Ridge &ground, double from, double to,
    int blades, int flowers, const QColor &grass, const QColor &light, double beyond = 0,
    double nearer = 2)
{
    struct Item
    {
        double x, y, depth;
        int flower; // -1 for a blade of grass
        quint32 look;
    };
    // Positions are generated for the whole meadow even when just one band is wanted, so two
    // passes with equal generators and counts agree on each item. rng was passed by value, so the
    // caller's generator does not move on.
    std::vector<Item> items;
    for (int i = 0; i < blades + flowers; ++i) {
        const double x = rng.range(from, to);
        const double top = ground.at(x);
        // An exponent below 1 pushes items towards the viewer: a draw of 0.5 becomes a depth of
        // about 0.57. Depth 0 lies on the ridge and depth 1 at 1.02, slightly below the frame, so
        // that blades rooted out of sight still reach into the picture.
        const double depth = std::pow(rng.unit(), 0.8);
        const int flower = i < blades ? -1 : rng.below(int(MeadowFlowers.size()));
        // Each item carries a seed of its own for its size, lean and colour. Skipping an item
        // therefore changes nothing about the others, which keeps the two passes of a split meadow
        // consistent.
        items.push_back({ x, top + (1.02 - top) * depth, depth, flower, rng.bits() });
    }
    // Items lower in the frame are nearer and must cover those behind them, so they are drawn
    // later.
    std::stable_sort(
        items.begin(), items.end(), [](const Item &a, const Item &b) { return a.y < b.y; });

    for (const Item &item : items) {
        // beyond is included and nearer is not, so two passes that share a boundary draw each item
        // once. The default of 2 lies past the lowest root at 1.02 and leaves nothing out.
        if (item.y < beyond || item.y >= nearer)
            continue;
        Rng look(item.look);
        const QPointF at = f.at(item.x, item.y);
        // Grows with the square of the depth, from 0.25 at the ridge to 1.85 at the bottom. A
        // depth of 0.5 gives 0.65.
        const double scale = 0.25 + 1.6 * item.depth * item.depth;
        if (item.flower < 0) {
            const double length = f.u(0.035) * scale * look.range(0.6, 1.3);
            const double lean = look.range(-0.45, 0.45) * length;
            QPainterPath blade;
            blade.moveTo(at);
            blade.quadTo(at + QPointF(lean * 0.15, -length * 0.6), at + QPointF(lean, -length));
            const QColor c = mix(grass.darker(150), lit(grass, light).lighter(135), look.unit());
            p.setBrush(Qt::NoBrush);
            // The pen is at least 0.8 pixels wide, so far-off blades stay visible in small
            // pictures. It is cleared again because the flowers are filled shapes without
            // outlines.
            p.setPen(
                QPen(withAlpha(c, 0.8), std::max(0.8, length * 0.05), Qt::SolidLine, Qt::RoundCap));
            p.drawPath(blade);
            p.setPen(Qt::NoPen);
        } else {
            const double radius = f.u(0.008) * scale * look.range(0.8, 1.2);
            const QPointF head = at - QPointF(0, radius * look.range(1.0, 2.5));
            p.setPen(QPen(grass.darker(130), std::max(0.8, radius * 0.15)));
            p.drawLine(at, head);
            p.setPen(Qt::NoPen);
            paintFlower(p, head, radius, lit(MeadowFlowers[size_t(item.flower)], light),
                QColor(240, 190, 40), 5 + look.below(3), look.range(0, 360));
        }
    }
}

// ---------------------------------------------------------------------------------------
// Water

// Water from horizon to floor: the scene above mirrored in it with ripples, ripple lines and
// glitter under the sun. Must be called with no painter active on the image.
void paintWater(QImage &image, const Frame &f, Rng &rng, const Daylight &day, double horizon,
    double floor, double sunX, double reflectivity, double ripple = 1.0)
{
    // Water begins on a whole pixel row, because the mirror image is copied row by row and drawn
    // back without scaling.
    const int top = int(std::lround(f.y(horizon)));
    const int height = int(std::lround(f.y(floor))) - top;
    // Without rows to fill, or without any above the horizon to mirror, the picture is left alone
    // and no random values are taken.
    if (height <= 0 || top <= 0)
        return;

    // Takes the image's own format; the rows are read and written as QRgb, so that format must be
    // a 32-bit one. The mirror image is finished before the water is painted.
    QImage reflection(image.width(), height, image.format());
    const double amplitude = f.u(0.006) * ripple;
    const double phase0 = rng.range(0, 2 * Pi);
    double phase = phase0;
    double phase2 = rng.range(0, 2 * Pi);
    for (int r = 0; r < height; ++r) {
        const double depth = double(r) / height;
        // Waves lengthen towards the viewer, from f.u(0.006) at the horizon to nearly seven times
        // that at the bottom, but at least four pixels. At 4000 x 3000 that is 18 to about 126
        // pixels.
        const double wavelength = std::max(4.0, f.u(0.006) * (1 + 6 * depth));
        // The phase advances row by row, since the wavelength differs from one row to the next;
        // computing it as row / wavelength would make the waves jump. The second wave is 2.7 times
        // longer, so the pattern does not look regular.
        phase += 2 * Pi / wavelength;
        phase2 += 2 * Pi / (wavelength * 2.7);
        // Sideways shift of this row in whole pixels. It grows with depth, so reflections are
        // nearly straight at the horizon and broken up close by.
        const int shift = int(std::lround(
            amplitude * (0.3 + 2.5 * depth) * (std::sin(phase) + 0.6 * std::sin(phase2))));
        // Row 0 mirrors the row just above the horizon, row 1 the one above that. When the water
        // is taller than what lies above it, the top row of the picture is repeated.
        const int source = std::max(0, top - 1 - r);
        const auto *from = reinterpret_cast<const QRgb *>(image.constScanLine(source));
        auto *to = reinterpret_cast<QRgb *>(reflection.scanLine(r));
        for (int x = 0; x < image.width(); ++x)
            to[x] = from[std::clamp(x + shift, 0, image.width() - 1)];
    }

    QPainter p(&image);
    antialias(p);
    const QRectF water(0, top, f.w, height);
    QLinearGradient deep(0, top, 0, top + height);
    // The water's own colour goes down first and fully opaque, hiding whatever was there. The
    // reflection is then laid over it with reflectivity as its opacity.
    deep.setColorAt(0, mix(day.water, day.haze, 0.45));
    deep.setColorAt(1, day.water.darker(130));
    p.fillRect(water, deep);
    p.setOpacity(reflectivity);
    p.drawImage(QPointF(0, top), reflection);
    p.setOpacity(1);

    const int lines = 700;
    for (int i = 0; i < lines; ++i) {
        // An exponent above 1 gathers the ripple lines near the horizon, where water looks most
        // compressed: a draw of 0.5 becomes a depth of about 0.38. Lines further down are longer
        // and thicker.
        const double depth = std::pow(rng.unit(), 1.4);
        const double y = top + height * depth;
        const double length = f.u(0.02 + 0.14 * depth) * rng.range(0.5, 1.5);
        const double thickness = std::max(1.0, f.u(0.0012 + 0.004 * depth));
        const bool bright = rng.chance(0.5);
        const QColor c = bright ? withAlpha(day.haze.lighter(120), 0.16) : QColor(0, 20, 40, 26);
        p.fillRect(QRectF(rng.range(-0.1, 1.0) * f.w, y, length, thickness), c);
    }
    const int glints = 500;
    for (int i = 0; i < glints; ++i) {
        const double depth = rng.unit();
        const double spread = 0.03 + 0.16 * depth;
        // The sum of two draws is triangular, so glints cluster under the sun and thin out to the
        // sides. spread widens with depth, which gives the path of light its fan shape.
        const double dx = (rng.unit() + rng.unit() - 1) * spread;
        const double y = top + height * depth;
        const double length = f.u(0.004 + 0.025 * depth) * rng.range(0.4, 1.2);
        const double thickness = std::max(1.0, f.u(0.001 + 0.003 * depth));
        // Fades to zero at the edge of the spread, so the glitter has no hard border.
        const double strength = (1 - std::abs(dx) / spread) * rng.range(0.3, 0.8);
        p.fillRect(QRectF(f.x(sunX + dx) - length / 2, y, length, thickness),
            withAlpha(day.sun, strength));
    }
}

// Draws something standing on water, with its rippled mirror image below the waterline.
template<typename Draw>
void withReflection(QPainter &p, double waterline, double opacity, Draw draw)
{
    p.save();
    // Set before the flip, so the rectangle is in ordinary coordinates and confines the mirror
    // image to the area below the waterline. The size is simply larger than any frame used here.
    p.setClipRect(QRectF(-1e5, waterline, 2e5, 1e5));
    p.setOpacity(opacity);
    // Together with the scale below this maps y to 2 * waterline - y: with the waterline at 300, a
    // point at 250 lands at 350.
    p.translate(0, 2 * waterline);
    p.scale(1, -1);
    // draw runs twice, first mirrored and then upright on top. It must paint the same thing both
    // times, so random values belong outside it, and it must build on the current transform and
    // not replace it.
    draw();
    p.restore();
    draw();
}

// ---------------------------------------------------------------------------------------
// Scenes

enum class Scene { Countryside, Lighthouse, TallTree, Beach, Harbour, Flowers };

// A lake between far hills and a meadow, with a house and trees.
void drawCountryside(QImage &image, Rng &rng, const Daylight &day)
{
    const Frame f { double(image.width()), double(image.height()) };
    const double horizon = rng.range(0.57, 0.61);
    const double sunX = rng.range(0.18, 0.82);
    const QPointF sun = f.at(sunX, rng.range(0.1, 0.2));
    // Roughly follows which half the sun is in. The vector has length 1, and the tree shading uses
    // it directly in dot products, which stay within [-1, 1] for that reason.
    const QPointF towardsSun(sunX < 0.5 ? -0.6 : 0.6, -0.8);
    // Both textures are made before anything is drawn and are used again for several surfaces,
    // which saves computing the noise anew for each.
    const QImage coarse = mottleLayer(rng, f, 7, 0.3);
    const QImage fine = mottleLayer(rng, f, 36, 0.25);
    {
        // This painter lives in its own block because paintWater reads the pixels and opens a
        // painter on the same image; a second one cannot be active at the same time.
        QPainter p(&image);
        antialias(p);
        paintSky(p, f, day, horizon, sun);
        paintSun(p, sun, f.u(0.035), day);
        paintClouds(p, f, rng, day, 0.0, horizon - 0.06, rng.range(0.3, 0.7));

        const Ridge far(rng, horizon - 0.17, horizon - 0.03, 0.8);
        const QPainterPath farHill = paintHill(p, f, far, horizon + 0.01,
            mix(QColor(86, 120, 98), day.haze, 0.62), mix(QColor(70, 104, 80), day.haze, 0.45));
        paintTexture(p, f, farHill, coarse, 0.25);
        const Ridge middle(rng, horizon - 0.07, horizon - 0.01, 1.2);
        const QPainterPath middleHill = paintHill(p, f, middle, horizon + 0.01,
            mix(lit(QColor(96, 140, 70), day.light), day.haze, 0.3),
            mix(QColor(60, 100, 50), day.haze, 0.2));
        paintTexture(p, f, middleHill, coarse, 0.4);
        paintTexture(p, f, middleHill, fine, 0.4);
        // Woods along the far shore.
        for (int i = 0; i < 70; ++i) {
            const double x = rng.unit();
            // Feet of the trees lie between the middle hill's line and just past the horizon. The
            // water painted afterwards covers what reaches below it.
            const double y = rng.range(middle.at(x) + 0.004, horizon + 0.004);
            const QColor leaf = mix(QColor(40, 78, 44), day.haze, 0.2 - 0.1 * rng.unit());
            if (rng.chance(0.6))
                paintConifer(p, f.at(x, y), f.u(rng.range(0.035, 0.07)), leaf, towardsSun.x());
            else
                paintRoundTree(p, rng, f.at(x, y), f.u(rng.range(0.04, 0.07)),
                    mix(QColor(70, 110, 50), day.haze, 0.2), towardsSun, 10);
        }
    }
    // Comes after the sky, hills and woods because it mirrors the rows above the horizon. The
    // meadow, house and nearby trees are added later and so do not appear in the reflection.
    paintWater(image, f, rng, day, horizon, 1.0, sunX, 0.6);

    QPainter p(&image);
    antialias(p);
    // The near shore lies 0.1 to 0.2 below the horizon, leaving a strip of lake between them.
    const Ridge meadow(rng, horizon + 0.1, horizon + 0.2, 0.6);
    const QColor grass = lit(QColor(104, 150, 58), day.light);
    const QPainterPath land = paintHill(p, f, meadow, 1.0, grass, QColor(58, 100, 36));
    paintTexture(p, f, land, coarse, 0.45);
    paintTexture(p, f, land, fine, 0.55);
    // A band of reeds where meadow meets water.
    for (int i = 0; i < 500; ++i) {
        const double x = rng.unit();
        const QPointF at = f.at(x, meadow.at(x) + 0.006);
        const double length = f.u(0.02) * rng.range(0.5, 1.3);
        p.setPen(QPen(withAlpha(mix(QColor(70, 96, 40), QColor(170, 170, 90), rng.unit()), 0.8),
            std::max(1.0, f.u(0.0015))));
        p.drawLine(at, at + QPointF(rng.range(-0.2, 0.2) * length, -length));
    }
    p.setPen(Qt::NoPen);

    // The house goes on the other side of the frame from the sun, so the two do not crowd each
    // other.
    const double houseX = sunX < 0.5 ? rng.range(0.58, 0.66) : rng.range(0.14, 0.24);
    // The ground is sampled a little to the right of the house's corner, because the house extends
    // to the right from there. The further 0.05 sets it below the ridge line, on the meadow
    // itself.
    const double houseY = meadow.at(houseX + 0.05) + 0.05;
    const double houseSize = f.u(0.12);
    paintRoundTree(
        p, rng, f.at(houseX - 0.03, houseY - 0.01), f.u(0.26), QColor(66, 110, 44), towardsSun);
    paintHouse(
        p, f.at(houseX, houseY), houseSize, QColor(236, 226, 204), QColor(164, 64, 44), day.light);
    // The trees and house are drawn in this order on purpose: one tree stands behind the house,
    // while this one and the conifer have their feet lower in the frame and overlap it.
    paintRoundTree(
        p, rng, f.at(houseX + 0.27, houseY + 0.03), f.u(0.3), QColor(84, 124, 46), towardsSun);
    paintConifer(
        p, f.at(houseX - 0.09, houseY + 0.02), f.u(0.3), QColor(36, 76, 44), towardsSun.x());
    paintMeadow(p, rng, f, meadow, 0, 1, 2600, 420, grass, day.light);
}

// A lighthouse and its cottage on a cliff above the sea.
void drawLighthouse(QImage &image, Rng &rng, const Daylight &day)
{
    const Frame f { double(image.width()), double(image.height()) };
    const double horizon = 0.56;
    const double sunX = 0.78;
    const QPointF sun = f.at(sunX, 0.33);
    const QImage coarse = mottleLayer(rng, f, 6, 0.35);
    const QImage fine = mottleLayer(rng, f, 40, 0.3);
    {
        QPainter p(&image);
        antialias(p);
        paintSky(p, f, day, horizon, sun);
        paintSun(p, sun, f.u(0.04), day);
        paintClouds(p, f, rng, day, 0.0, horizon - 0.04, 0.5);
        // A faint headland far off.
        const Ridge far(rng, horizon - 0.035, horizon + 0.002, 0.5);
        p.setBrush(mix(QColor(90, 110, 120), day.haze, 0.65));
        // Covers the left 45 percent of the frame, well clear of the sun at 0.78. Its floor is
        // just below the horizon, so the water cuts it off cleanly.
        p.drawPath(far.path(f, horizon + 0.01, 0.0, 0.45));
    }
    paintWater(image, f, rng, day, horizon, 1.0, sunX, 0.45);

    QPainter p(&image);
    antialias(p);
    // The cliff: a grassy top, then a rock face falling to the sea on the right.
    const Ridge cliffTop(rng, 0.64, 0.675, 0.7);
    // One closed outline: up the left edge, along the ridge to x = 0.66, down the corners of the
    // face with a small random shift, and back along the bottom. The last corners lie below the
    // frame, so the lower edge does not show.
    QPainterPath cliff;
    cliff.moveTo(0, f.h);
    for (int i = 0; i <= 120; ++i) {
        const double x = 0.66 * i / 120;
        cliff.lineTo(f.at(x, cliffTop.at(x)));
    }
    const std::array<QPointF, 7> face { QPointF(0.7, 0.7), QPointF(0.72, 0.76), QPointF(0.77, 0.79),
        QPointF(0.8, 0.86), QPointF(0.86, 0.9), QPointF(0.9, 0.97), QPointF(0.95, 1.01) };
    for (const QPointF &corner : face)
        cliff.lineTo(
            f.at(corner.x() + rng.range(-0.01, 0.01), corner.y() + rng.range(-0.01, 0.01)));
    cliff.lineTo(f.w, f.h + 2);
    cliff.closeSubpath();
    QLinearGradient rock(f.at(0.2, 0.65), f.at(0.9, 1.0));
    rock.setColorAt(0, QColor(100, 88, 76));
    rock.setColorAt(0.6, lit(QColor(150, 128, 104), day.light));
    rock.setColorAt(1, QColor(88, 76, 70));
    p.setBrush(rock);
    p.drawPath(cliff);
    paintTexture(p, f, cliff, coarse, 0.6);
    paintTexture(p, f, cliff, fine, 0.7);
    // Strata: dark cracks across the face.
    p.save();
    // Cracks may start anywhere in the lower right area; the clip cuts off what falls outside the
    // rock.
    p.setClipPath(cliff);
    for (int i = 0; i < 40; ++i) {
        const QPointF from = f.at(rng.range(0.4, 0.95), rng.range(0.72, 1.0));
        QPainterPath crack;
        crack.moveTo(from);
        crack.quadTo(from + QPointF(f.u(0.03), f.u(rng.range(-0.015, 0.015))),
            from + QPointF(f.u(rng.range(0.04, 0.09)), f.u(rng.range(0.0, 0.03))));
        p.setBrush(Qt::NoBrush);
        p.setPen(
            QPen(QColor(50, 40, 36, 50), std::max(1.0, f.u(0.004)), Qt::SolidLine, Qt::RoundCap));
        p.drawPath(crack);
    }
    p.setPen(Qt::NoPen);
    p.restore();
    // Grass over the top.
    QPainterPath turf;
    // The turf is a band: its upper edge runs left to right slightly above the cliff's edge, and
    // its lower edge comes back from right to left.
    turf.moveTo(0, f.y(cliffTop.at(0)));
    for (int i = 0; i <= 120; ++i) {
        const double x = 0.7 * i / 120;
        // The ridge is followed to x = 0.66, where the cliff's top ends. Beyond that the last
        // height is held, so the grass reaches a little over the edge.
        turf.lineTo(f.at(x, cliffTop.at(std::min(x, 0.66)) - 0.004));
    }
    for (int i = 120; i >= 0; --i) {
        const double x = 0.7 * i / 120;
        // The two sine terms together are at least -0.02, and x is at most 0.7, so the thickness
        // stays above 0.01 and the lower edge does not cross the upper one.
        const double thickness = 0.025 + 0.02 * std::sin(x * 17) * std::sin(x * 5) + 0.02 * (1 - x);
        turf.lineTo(f.at(x * 0.97, cliffTop.at(std::min(x, 0.66)) + thickness));
    }
    turf.closeSubpath();
    const QColor grass = lit(QColor(110, 148, 62), day.light);
    QLinearGradient turfShade(0, f.y(0.64), 0, f.y(0.74));
    turfShade.setColorAt(0, grass);
    turfShade.setColorAt(1, QColor(60, 92, 40));
    p.setBrush(turfShade);
    p.drawPath(turf);
    paintTexture(p, f, turf, fine, 0.6);

    // Foam where the waves meet the rock.
    for (int i = 0; i < 220; ++i) {
        // Foam is scattered along a straight line from (0.7, 0.7) to (0.97, 1.02), which roughly
        // follows the corners of the face, with an offset mostly towards the sea.
        const double t = rng.unit();
        const QPointF along = f.at(0.7 + 0.27 * t, 0.7 + 0.32 * t)
            + QPointF(f.u(rng.range(0.0, 0.05)), f.u(rng.range(-0.01, 0.02)));
        const double size = f.u(rng.range(0.006, 0.02));
        p.setBrush(QColor(246, 248, 250, int(rng.range(60, 170))));
        p.drawEllipse(along, size * 1.6, size * 0.5);
    }

    // The lighthouse.
    const double lx = 0.5;
    // The base sits slightly below the ridge line, so no gap shows between tower and ground.
    const double ground = cliffTop.at(lx) + 0.008;
    const QPointF base = f.at(lx, ground);
    const double height = f.y(0.42);
    const double bottomHalf = height * 0.1;
    const double topHalf = height * 0.065;
    const double towerTop = base.y() - height * 0.78;
    const QPolygonF tower { QPointF(base.x() - bottomHalf, base.y()),
        QPointF(base.x() + bottomHalf, base.y()), QPointF(base.x() + topHalf, towerTop),
        QPointF(base.x() - topHalf, towerTop) };
    // Shades across the tower's width, dark on the left and lit on the right, where the sun is.
    // Using fixed horizontal limits for wall, bands and dome lets the shading continue from one to
    // the next.
    const auto shaded = [&](const QColor &c) {
        QLinearGradient g(base.x() - bottomHalf, 0, base.x() + bottomHalf, 0);
        g.setColorAt(0, c.darker(150));
        g.setColorAt(0.7, lit(c, day.light));
        g.setColorAt(1, lit(c, day.light).lighter(106));
        return g;
    };
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawEllipse(QRectF(
        base.x() - bottomHalf * 2, base.y() - bottomHalf * 0.3, bottomHalf * 5, bottomHalf * 0.6));
    p.setBrush(shaded(QColor(244, 242, 236)));
    p.drawPolygon(tower);
    p.save();
    QPainterPath towerPath;
    towerPath.addPolygon(tower);
    // Bands and windows are plain rectangles; clipping them to the tower makes the bands follow
    // its taper.
    p.setClipPath(towerPath);
    p.setBrush(shaded(QColor(196, 40, 36)));
    for (int band = 0; band < 3; ++band) {
        // Bands start at 0.14, 0.36 and 0.58 of the height and are 0.11 tall, so the highest ends
        // at 0.69, below the tower's top at 0.78.
        const double y = base.y() - height * (0.14 + band * 0.22);
        p.drawRect(QRectF(base.x() - bottomHalf, y - height * 0.11, bottomHalf * 2, height * 0.11));
    }
    p.setBrush(QColor(40, 44, 52));
    for (int w = 0; w < 3; ++w)
        p.drawRect(QRectF(base.x() - topHalf * 0.2, base.y() - height * (0.2 + w * 0.22),
            topHalf * 0.4, height * 0.04));
    p.restore();
    p.setBrush(QColor(70, 46, 36));
    p.drawRect(QRectF(
        base.x() - bottomHalf * 0.25, base.y() - height * 0.09, bottomHalf * 0.5, height * 0.09));
    // Gallery, lantern and dome.
    p.setBrush(QColor(40, 40, 44));
    p.drawRect(
        QRectF(base.x() - topHalf * 1.5, towerTop - height * 0.015, topHalf * 3, height * 0.02));
    p.setPen(QPen(QColor(40, 40, 44), std::max(1.0, height * 0.004)));
    for (int i = 0; i <= 6; ++i) {
        const double x = base.x() - topHalf * 1.45 + topHalf * 2.9 * i / 6;
        p.drawLine(QPointF(x, towerTop - height * 0.015), QPointF(x, towerTop - height * 0.05));
    }
    p.drawLine(QPointF(base.x() - topHalf * 1.45, towerTop - height * 0.05),
        QPointF(base.x() + topHalf * 1.45, towerTop - height * 0.05));
    p.setPen(Qt::NoPen);
    const QRectF lantern(
        base.x() - topHalf * 0.8, towerTop - height * 0.12, topHalf * 1.6, height * 0.105);
    QRadialGradient lamp(lantern.center(), lantern.width());
    lamp.setColorAt(0, QColor(255, 250, 210));
    lamp.setColorAt(1, QColor(220, 180, 90));
    p.setBrush(lamp);
    p.drawRect(lantern);
    p.setPen(QPen(QColor(40, 40, 44), std::max(1.0, height * 0.005)));
    p.drawLine(QPointF(lantern.center().x(), lantern.top()),
        QPointF(lantern.center().x(), lantern.bottom()));
    p.setPen(Qt::NoPen);
    // The glow is painted over lantern and sky before the dome, so the dome stays dark against it.
    QRadialGradient beam(lantern.center(), lantern.width() * 2.5);
    beam.setColorAt(0, QColor(255, 250, 220, 110));
    beam.setColorAt(1, QColor(255, 250, 220, 0));
    p.setBrush(beam);
    p.drawEllipse(lantern.center(), lantern.width() * 2.5, lantern.width() * 2.5);
    p.setBrush(shaded(QColor(170, 36, 34)));
    // Angles are in sixteenths of a degree, so this is the upper half of the ellipse. The ellipse
    // is centred on the lantern's top edge, where the dome's flat side therefore rests.
    p.drawChord(QRectF(lantern.left() - topHalf * 0.15, lantern.top() - topHalf * 0.9,
                    lantern.width() + topHalf * 0.3, topHalf * 1.8),
        0, 180 * 16);
    p.setBrush(QColor(40, 40, 44));
    p.drawRect(QRectF(
        base.x() - height * 0.003, lantern.top() - topHalf * 1.3, height * 0.006, topHalf * 0.5));

    // The keeper's cottage.
    const double cx = 0.05;
    // As in the countryside, the ground is sampled to the right of the house's corner because the
    // building extends that way.
    paintHouse(p, f.at(cx, cliffTop.at(cx + 0.1) + 0.02), f.u(0.13), QColor(240, 236, 226),
        QColor(64, 70, 80), day.light);
    // A few gulls.
    for (int i = 0; i < 5; ++i)
        paintGull(p, f.at(rng.range(0.1, 0.9), rng.range(0.12, 0.4)), f.u(rng.range(0.025, 0.05)),
            QColor(60, 60, 66));
    // Grass in the foreground.
    paintMeadow(p, rng, f, cliffTop, 0, 0.62, 700, 80, grass, day.light);
}

// One big oak in a meadow with hills behind.
void drawTallTree(QImage &image, Rng &rng, const Daylight &day)
{
    const Frame f { double(image.width()), double(image.height()) };
    const double horizon = 0.6;
    const double sunX = 0.2;
    const QPointF sun = f.at(sunX, 0.2);
    const QPointF towardsSun(-0.6, -0.8);
    const QImage coarse = mottleLayer(rng, f, 6, 0.3);
    const QImage fine = mottleLayer(rng, f, 36, 0.25);
    // There is no water here, so a single painter serves the whole scene.
    QPainter p(&image);
    antialias(p);
    paintSky(p, f, day, horizon, sun);
    paintSun(p, sun, f.u(0.04), day);
    paintClouds(p, f, rng, day, 0.0, horizon - 0.04, 0.45);
    const Ridge far(rng, horizon - 0.1, horizon, 0.8);
    const QPainterPath farHill = paintHill(p, f, far, horizon + 0.05,
        mix(QColor(90, 120, 100), day.haze, 0.6), mix(QColor(76, 110, 84), day.haze, 0.45));
    paintTexture(p, f, farHill, coarse, 0.25);
    const Ridge middle(rng, horizon - 0.03, horizon + 0.03, 1.0);
    const QPainterPath middleHill = paintHill(p, f, middle, horizon + 0.1,
        mix(lit(QColor(110, 150, 70), day.light), day.haze, 0.3),
        mix(QColor(70, 112, 52), day.haze, 0.2));
    paintTexture(p, f, middleHill, coarse, 0.4);
    for (int i = 0; i < 30; ++i) {
        const double x = rng.unit();
        const QPointF at = f.at(x, middle.at(x) + rng.range(0.005, 0.03));
        paintRoundTree(p, rng, at, f.u(rng.range(0.04, 0.08)),
            mix(QColor(70, 110, 50), day.haze, 0.25), towardsSun, 9);
    }
    const Ridge meadow(rng, horizon + 0.04, horizon + 0.09, 0.5);
    const QColor grass = lit(QColor(112, 156, 60), day.light);
    const QPainterPath land = paintHill(p, f, meadow, 1.0, grass, QColor(62, 104, 38));
    paintTexture(p, f, land, coarse, 0.45);
    paintTexture(p, f, land, fine, 0.55);

    // The oak: shadow, branches, then a crown in three layers of leaf clusters.
    const double rooted = 0.84;
    // Kept const and passed by value to both paintMeadow calls, so each starts from the same state
    // and lays out the same meadow. One draw from rng seeds it, whatever number of plants is asked
    // for.
    const Rng meadowRng(rng.bits());
    // Draws the plants rooted above 0.84, which are behind the oak. The call at the end of the
    // scene must keep the same counts, range and ridge, or the two halves would no longer belong
    // to one meadow.
    paintMeadow(p, meadowRng, f, meadow, 0, 1, 2000, 500, grass, day.light, 0, rooted);
    const QPointF base = f.at(0.53, rooted);
    const double height = f.y(0.72);
    p.setBrush(QColor(20, 40, 10, 70));
    p.drawEllipse(
        QRectF(base.x() - height * 0.2, base.y() - height * 0.03, height * 0.55, height * 0.07));
    const double trunk = height * 0.055;
    QPainterPath stem;
    stem.moveTo(base.x() - trunk * 1.5, base.y() + trunk * 0.2);
    stem.quadTo(base.x() - trunk * 0.7, base.y() - height * 0.15, base.x() - trunk * 0.8,
        base.y() - height * 0.42);
    stem.lineTo(base.x() + trunk * 0.7, base.y() - height * 0.42);
    stem.quadTo(base.x() + trunk * 0.8, base.y() - height * 0.15, base.x() + trunk * 1.6,
        base.y() + trunk * 0.2);
    stem.closeSubpath();
    QLinearGradient bark(base.x() - trunk, 0, base.x() + trunk, 0);
    bark.setColorAt(0, QColor(126, 100, 74));
    bark.setColorAt(1, QColor(50, 38, 30));
    p.setBrush(bark);
    p.drawPath(stem);
    for (int i = 0; i < 7; ++i) {
        // -Pi / 2 points straight up, as y grows downwards; branches lean up to 1.1 radians, about
        // 63 degrees, to either side. The crown drawn next hides most of their length.
        const double angle = -Pi / 2 + rng.range(-1.1, 1.1);
        const QPointF from = base - QPointF(0, height * rng.range(0.3, 0.42));
        const QPointF to
            = from + QPointF(std::cos(angle), std::sin(angle)) * height * rng.range(0.18, 0.3);
        p.setPen(
            QPen(QColor(70, 54, 40), trunk * rng.range(0.3, 0.6), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(from, to);
    }
    p.setPen(Qt::NoPen);
    const QColor leaf(70, 112, 40);
    // Each layer is smaller, slightly lower and brighter than the one before: the horizontal
    // radius goes from 0.36 to 0.28 of the height and the base light from 0.3 to 0.6. The lit
    // layers on top give the crown depth.
    for (int layer = 0; layer < 3; ++layer) {
        const QPointF crown
            = base - QPointF(height * 0.02 * (layer - 1), height * (0.66 - 0.03 * layer));
        const double rx = height * (0.36 - 0.04 * layer);
        const double ry = height * (0.3 - 0.03 * layer);
        for (int i = 0; i < 80; ++i) {
            const double angle = rng.range(0, 2 * Pi);
            // The exponent is below the 0.5 that would spread clusters evenly, so they gather
            // towards the rim and give each layer a full outline.
            const double distance = std::pow(rng.unit(), 0.4) * 0.9;
            const QPointF offset(std::cos(angle) * distance, std::sin(angle) * distance);
            const double light = std::clamp(0.15 * layer + 0.3
                    + 0.5 * (offset.x() * towardsSun.x() + offset.y() * towardsSun.y()),
                0.0, 1.0);
            const QPointF centre = crown + QPointF(offset.x() * rx, offset.y() * ry);
            paintLeafCluster(p, rng, centre, height * rng.range(0.04, 0.072), light,
                lit(leaf, day.light), towardsSun);
        }
    }
    // The rest of the same meadow, from the oak's foot towards the viewer, painted last so that it
    // covers the base of the trunk.
    paintMeadow(p, meadowRng, f, meadow, 0, 1, 2000, 500, grass, day.light, rooted);
}

// A sandy beach with a palm and a parasol.
void drawBeach(QImage &image, Rng &rng, const Daylight &day)
{
    const Frame f { double(image.width()), double(image.height()) };
    const double horizon = 0.45;
    const double sunX = 0.3;
    const QPointF sun = f.at(sunX, 0.12);
    const QImage coarse = mottleLayer(rng, f, 8, 0.25);
    const QImage fine = mottleLayer(rng, f, 60, 0.3);
    {
        QPainter p(&image);
        antialias(p);
        paintSky(p, f, day, horizon, sun);
        paintSun(p, sun, f.u(0.04), day);
        paintClouds(p, f, rng, day, 0.0, horizon - 0.04, 0.3);
        const Ridge island(rng, horizon - 0.06, horizon + 0.005, 0.6);
        p.setBrush(mix(QColor(70, 110, 80), day.haze, 0.55));
        // The island fills the right side from 0.62 on, away from the sun at 0.3.
        p.drawPath(island.path(f, horizon + 0.01, 0.62, 1.0));
    }
    // The water ends at 0.75 while the sand's edge lies between 0.66 and 0.70, so the sand painted
    // later covers the water's straight lower border.
    paintWater(image, f, rng, day, horizon, 0.75, sunX, 0.3);

    QPainter p(&image);
    antialias(p);
    // Shallow water turns turquoise towards the shore.
    QLinearGradient shallow(0, f.y(0.53), 0, f.y(0.7));
    shallow.setColorAt(0, QColor(60, 190, 190, 0));
    shallow.setColorAt(1, QColor(90, 210, 200, 170));
    p.fillRect(QRectF(0, f.y(0.53), f.w, f.y(0.22)), shallow);
    for (int wave = 0; wave < 4; ++wave) {
        // Each wave lies 0.03 lower than the one before, with a thicker and more opaque line: the
        // alpha rises from 60 to 150 towards the shore.
        const Ridge crest(rng, 0.56 + wave * 0.03, 0.58 + wave * 0.03, 0.5);
        QPainterPath line;
        for (int i = 0; i <= 200; ++i) {
            const QPointF at = f.at(i / 200.0, crest.at(i / 200.0));
            if (i == 0)
                line.moveTo(at);
            else
                line.lineTo(at);
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 255, 255, 60 + wave * 30), f.u(0.004 + wave * 0.002)));
        p.drawPath(line);
    }
    p.setPen(Qt::NoPen);

    const Ridge shore(rng, 0.66, 0.7, 0.5);
    const QPainterPath sand = shore.path(f, 1.0);
    QLinearGradient sandShade(0, f.y(0.66), 0, f.h);
    sandShade.setColorAt(0, QColor(176, 150, 112));
    // The first stop is darker, like wet sand; the dry colour is reached 12 percent of the way
    // down, at about 0.70 of the height, which is the lowest the shoreline goes.
    sandShade.setColorAt(0.12, lit(QColor(226, 204, 160), day.light));
    sandShade.setColorAt(1, lit(QColor(236, 214, 170), day.light));
    p.setBrush(sandShade);
    p.drawPath(sand);
    paintTexture(p, f, sand, coarse, 0.35);
    paintTexture(p, f, sand, fine, 0.4);
    // Foam lace along the water's edge.
    for (int i = 0; i < 900; ++i) {
        const double x = rng.unit();
        // Scattered mostly above the shoreline, to the water side, with a little on the sand.
        const QPointF at = f.at(x, shore.at(x) + rng.range(-0.012, 0.004));
        const double size = f.u(rng.range(0.002, 0.009));
        p.setBrush(QColor(255, 255, 255, int(rng.range(70, 200))));
        p.drawEllipse(at, size * 2, size * 0.6);
    }
    // Pebbles and shells.
    for (int i = 0; i < 160; ++i) {
        const double x = rng.unit();
        const double y = rng.range(shore.at(x) + 0.03, 1.0);
        // Pebbles grow towards the viewer. y is at least 0.69 here, as the shoreline does not rise
        // above 0.66, so the size stays positive.
        const double size = f.u(0.002 + 0.006 * (y - 0.66) * 3) * rng.range(0.5, 1.2);
        const QColor c = mix(QColor(160, 140, 116), QColor(250, 240, 226), rng.unit());
        p.setBrush(QColor(60, 46, 30, 60));
        p.drawEllipse(f.at(x, y) + QPointF(size * 0.3, size * 0.3), size * 1.2, size * 0.7);
        p.setBrush(c);
        p.drawEllipse(f.at(x, y), size * 1.2, size * 0.7);
    }

    // The palm, leaning over the sand.
    const QPointF palmBase = f.at(0.13, 1.02);
    const QPointF crown = f.at(0.26, 0.2);
    const QPointF bend = f.at(0.1, 0.5);
    const double palmSize = f.u(0.9);
    // A quadratic curve from the base at t = 0 to the crown at t = 1, pulled towards bend, which
    // gives the trunk its lean.
    const auto onTrunk = [&](double t) {
        return palmBase * (1 - t) * (1 - t) + bend * 2 * t * (1 - t) + crown * t * t;
    };
    p.setBrush(QColor(40, 30, 20, 60));
    p.drawEllipse(QRectF(f.x(0.14), f.y(0.96), f.u(0.3), f.u(0.04)));
    for (int i = 0; i <= 70; ++i) {
        const double t = i / 70.0;
        // The trunk is drawn as short strokes narrowing from 0.05 to 0.03 of the palm's size.
        // Every third one is darker, which makes the rings.
        const double width = palmSize * (0.05 - 0.02 * t);
        const QColor ring = i % 3 == 0 ? QColor(96, 74, 52) : QColor(138, 110, 78);
        p.setPen(QPen(lit(ring, day.light), width, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(onTrunk(t), onTrunk(std::min(1.0, t + 1 / 70.0)));
    }
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        p.setBrush(QColor(92, 68, 36));
        p.drawEllipse(crown + QPointF(palmSize * (i - 1) * 0.02, palmSize * 0.02), palmSize * 0.018,
            palmSize * 0.018);
    }
    for (int frond = 0; frond < 12; ++frond) {
        // Twelve fronds at even steps of 30 degrees, each turned by up to 0.15 radians so that the
        // crown does not look mechanical.
        const double angle = frond * 2 * Pi / 12 + rng.range(-0.15, 0.15);
        const double length = palmSize * rng.range(0.2, 0.28);
        // Seen from the side: fronds spread wide, arch up a little and hang at the tips.
        const QPointF direction(std::cos(angle), 0.35 * std::sin(angle));
        const QPointF tip = crown + direction * length + QPointF(0, length * rng.range(0.35, 0.6));
        const QPointF control = crown + direction * length * 0.6 + QPointF(0, -length * 0.25);
        // The frond's midrib, again a quadratic curve: the control point lies above the line to
        // the tip, so the frond rises first and then droops.
        const auto spine = [&](double t) {
            return crown * (1 - t) * (1 - t) + control * 2 * t * (1 - t) + tip * t * t;
        };
        QPolygonF leaf;
        std::vector<QPointF> lower;
        for (int i = 0; i <= 24; ++i) {
            const double t = i / 24.0;
            // Direction of the midrib, from two points close together. At either end one of them
            // is clamped, so the distance is shorter but not zero, and dividing by norm stays
            // valid.
            const QPointF along = spine(std::min(1.0, t + 0.01)) - spine(std::max(0.0, t - 0.01));
            const double norm = std::hypot(along.x(), along.y());
            const QPointF normal(-along.y() / norm, along.x() / norm);
            // Zero at the base, widest a little before the middle and practically zero from t =
            // 0.91 on, so the leaf ends in a point. The exponent makes it broaden quickly.
            const double width
                = palmSize * 0.032 * std::pow(std::sin(Pi * std::min(1.0, t * 1.1)), 0.6);
            leaf << spine(t) + normal * width;
            lower.push_back(spine(t) - normal * width * 0.6);
        }
        // The upper edge was added from base to tip; adding the lower edge from tip to base closes
        // the outline without crossing itself. The first 25 points of leaf therefore match lower
        // index for index, which the ribs below rely on.
        for (auto it = lower.rbegin(); it != lower.rend(); ++it)
            leaf << *it;
        QLinearGradient green(crown, tip);
        green.setColorAt(0, QColor(40, 80, 36));
        green.setColorAt(1, lit(QColor(96, 150, 60), day.light));
        p.setBrush(green);
        p.drawPolygon(leaf);
        p.setPen(QPen(QColor(30, 56, 26, 150), std::max(1.0, palmSize * 0.003)));
        for (int i = 2; i < 24; i += 2)
            p.drawLine(leaf[i], lower[size_t(i)]);
        p.setPen(Qt::NoPen);
    }

    // A striped parasol and a towel.
    const QPointF hub = f.at(0.7, 0.6);
    const double radius = f.u(0.2);
    const double poleLength = radius * 1.35;
    p.setBrush(QColor(60, 44, 30, 70));
    p.drawEllipse(
        QPointF(hub.x() + radius * 0.3, hub.y() + poleLength), radius * 1.05, radius * 0.22);
    p.save();
    // The cloth lies at the foot of the pole, moved to the right. Shifting the origin first makes
    // the rotation turn it about its own middle.
    p.translate(f.at(0.7, 0.6) + QPointF(radius * 0.5, poleLength));
    p.rotate(-6);
    p.setBrush(QColor(40, 120, 180));
    p.drawRect(QRectF(-radius * 0.55, -radius * 0.15, radius * 1.1, radius * 0.32));
    p.setBrush(QColor(250, 250, 246));
    for (int s = 0; s < 4; ++s)
        p.drawRect(QRectF(
            -radius * 0.55 + s * radius * 0.28, -radius * 0.15, radius * 0.1, radius * 0.32));
    p.restore();
    p.setPen(QPen(QColor(220, 220, 214), radius * 0.035));
    p.drawLine(hub, hub + QPointF(0, poleLength));
    p.setPen(Qt::NoPen);
    const QRectF dome(hub.x() - radius, hub.y() - radius * 0.5, radius * 2, radius);
    for (int s = 0; s < 8; ++s) {
        p.setBrush(s % 2 ? QColor(250, 248, 240) : QColor(214, 48, 44));
        // Angles are in sixteenths of a degree: each of the eight wedges covers 22.5 degrees, or
        // 360 units. The extra 4 units make a wedge overlap the next by a quarter of a degree, so
        // no background shows along the seams.
        p.drawPie(dome, s * 180 * 16 / 8, 180 * 16 / 8 + 4);
    }
    // One gradient over the whole dome, light at the upper left and dark on the far side, so the
    // separate wedges read as one curved surface.
    QRadialGradient sheen(hub + QPointF(-radius * 0.4, -radius * 0.4), radius * 1.5);
    sheen.setColorAt(0, QColor(255, 255, 255, 70));
    sheen.setColorAt(0.5, QColor(255, 255, 255, 0));
    sheen.setColorAt(1, QColor(0, 0, 0, 70));
    p.setBrush(sheen);
    p.drawPie(dome, 0, 180 * 16);
}

// Painted houses along a quay with boats moored in the still water.
void drawHarbour(QImage &image, Rng &rng, const Daylight &day)
{
    const Frame f { double(image.width()), double(image.height()) };
    const double quay = 0.55;
    const double waterline = 0.59;
    const double sunX = 0.15;
    const QPointF sun = f.at(sunX, 0.16);
    const QImage fine = mottleLayer(rng, f, 30, 0.25);
    {
        QPainter p(&image);
        antialias(p);
        paintSky(p, f, day, quay, sun);
        paintSun(p, sun, f.u(0.04), day);
        paintClouds(p, f, rng, day, 0.0, quay - 0.1, 0.5);
        const Ridge hill(rng, 0.22, 0.36, 0.8);
        const QPainterPath hillside = paintHill(p, f, hill, quay,
            mix(QColor(90, 120, 80), day.haze, 0.45), mix(QColor(70, 100, 60), day.haze, 0.3));
        paintTexture(p, f, hillside, fine, 0.3);

        const std::array<QColor, 7> walls { QColor(226, 170, 70), QColor(196, 90, 64),
            QColor(150, 186, 204), QColor(238, 226, 196), QColor(220, 150, 150),
            QColor(150, 190, 150), QColor(240, 210, 120) };
        // Houses are set side by side from just outside the left edge until the right edge is
        // passed. Each is at least 0.09 wide, so the loop ends after at most twelve.
        double x = -0.02;
        int index = 0;
        while (x < 1.0) {
            const double width = rng.range(0.09, 0.15);
            const double height = rng.range(0.17, 0.27);
            // One pixel wider than its share, so no gap opens between neighbours through rounding.
            const QRectF house(f.x(x), f.y(quay - height), f.x(width) + 1, f.y(height));
            // Wall colours follow a fixed rotation, not random choice, so two neighbours do not
            // get the same one.
            const QColor wall = lit(walls[size_t(index++ % int(walls.size()))], day.light);
            QLinearGradient front(house.topLeft(), house.topRight());
            front.setColorAt(0, wall.darker(112));
            front.setColorAt(1, wall);
            p.setBrush(front);
            p.drawRect(house);
            const double rise = f.u(rng.range(0.05, 0.09));
            p.setBrush(lit(rng.chance(0.6) ? QColor(150, 70, 50) : QColor(90, 90, 96), day.light));
            p.drawPolygon(QPolygonF { house.topLeft() + QPointF(-f.u(0.005), 0),
                QPointF(house.center().x(), house.top() - rise),
                house.topRight() + QPointF(f.u(0.005), 0) });
            // Window counts follow the house's size: a width of 0.09 gives two columns and 0.15
            // gives four, with two or three rows depending on the height.
            const int columns = std::max(2, int(width / 0.035));
            const int rows = std::max(2, int(height / 0.07));
            for (int r = 0; r < rows; ++r) {
                for (int c = 0; c < columns; ++c) {
                    const QRectF pane(house.left() + house.width() * (c + 0.3) / columns,
                        house.top() + house.height() * (r + 0.25) / (rows + 0.3),
                        house.width() * 0.4 / columns, house.height() * 0.45 / rows);
                    p.setBrush(QColor(250, 246, 236));
                    // The pane's rectangle enlarged by a pixel on each side becomes the frame
                    // around the glass drawn next.
                    p.drawRect(pane.adjusted(-1, -1, 1, 1));
                    // About one window in five is lit.
                    p.setBrush(rng.chance(0.2) ? QColor(250, 214, 140) : QColor(52, 64, 80));
                    p.drawRect(pane);
                }
            }
            x += width;
        }
        // The quay wall.
        const QRectF wall(0, f.y(quay), f.w, f.y(waterline - quay) + 1);
        QLinearGradient stone(0, wall.top(), 0, wall.bottom());
        stone.setColorAt(0, lit(QColor(180, 170, 150), day.light));
        stone.setColorAt(1, QColor(110, 100, 90));
        p.setBrush(stone);
        p.drawRect(wall);
        p.setPen(QPen(QColor(80, 70, 60, 120), std::max(1.0, f.u(0.003))));
        for (int course = 1; course < 3; ++course) {
            const double y = wall.top() + wall.height() * course / 3;
            p.drawLine(QPointF(0, y), QPointF(f.w, y));
            // Upright joints at even distances. Each course starts from its own random offset, so
            // the joints do not line up from one course to the next.
            for (double bx = rng.range(0, 0.05); bx < 1.0; bx += 0.06)
                p.drawLine(f.at(bx, (y - wall.height() / 3) / f.h), f.at(bx, y / f.h));
        }
        p.setPen(Qt::NoPen);
        QPainterPath wallPath;
        wallPath.addRect(wall);
        paintTexture(p, f, wallPath, fine, 0.6);
    }
    // The reduced ripple keeps the harbour's reflections calmer than those of the lake and the
    // sea. Houses and quay wall have to be finished by now to be mirrored.
    paintWater(image, f, rng, day, waterline, 1.0, sunX, 0.7, 0.35);

    QPainter p(&image);
    antialias(p);
    const std::array<QColor, 4> hulls { QColor(30, 80, 150), QColor(196, 50, 40),
        QColor(240, 238, 230), QColor(40, 120, 90) };
    for (int boat = 0; boat < 4; ++boat) {
        // The depths run from 0.25 to 0.91, so boats are drawn from far to near, growing in size,
        // and a nearer one covers those behind it.
        const double depth = 0.25 + boat * 0.22;
        // Places the waterlines between about 0.72 and 0.91 of the height, which keeps the hulls
        // clear of the quay and inside the frame.
        const double wl = waterline + 0.06 + depth * (1 - waterline - 0.12);
        const double cx = 0.15 + 0.7 * rng.unit();
        const double length = f.u(0.22 + 0.25 * depth);
        const QColor hull = lit(hulls[size_t(boat)], day.light);
        const bool facingRight = rng.chance(0.5);
        const QPointF at = f.at(cx, wl);
        // Position, size, colour and direction are settled before this point because
        // withReflection calls the function twice. The origin is the boat's middle at the
        // waterline, and the shapes are drawn facing right.
        const auto draw = [&] {
            p.save();
            p.translate(at);
            // Mirrored about the boat's own middle, since the origin has already been moved there.
            if (!facingRight)
                p.scale(-1, 1);
            const double hh = length * 0.16;
            p.setPen(QPen(QColor(60, 56, 50), std::max(1.0, length * 0.008)));
            p.drawLine(QPointF(length * 0.02, -hh), QPointF(length * 0.02, -length * 0.95));
            p.drawLine(QPointF(length * 0.02, -length * 0.95), QPointF(length * 0.55, -hh * 1.2));
            p.drawLine(QPointF(length * 0.02, -length * 0.95), QPointF(-length * 0.5, -hh));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(244, 240, 230));
            p.drawRect(QRectF(-length * 0.28, -hh - length * 0.14, length * 0.26, length * 0.14));
            p.setBrush(QColor(60, 80, 100));
            p.drawRect(QRectF(-length * 0.24, -hh - length * 0.11, length * 0.07, length * 0.05));
            p.drawRect(QRectF(-length * 0.14, -hh - length * 0.11, length * 0.07, length * 0.05));
            QPainterPath body;
            body.moveTo(-length * 0.5, -hh);
            body.lineTo(length * 0.56, -hh * 1.35);
            body.quadTo(length * 0.46, 0, length * 0.3, hh * 0.1);
            body.lineTo(-length * 0.46, hh * 0.1);
            body.closeSubpath();
            QLinearGradient side(0, -hh, 0, 0);
            side.setColorAt(0, hull.lighter(115));
            side.setColorAt(1, hull.darker(140));
            p.setBrush(side);
            p.drawPath(body);
            p.setPen(QPen(QColor(250, 250, 250), std::max(1.0, hh * 0.18)));
            p.drawLine(QPointF(-length * 0.5, -hh * 0.85), QPointF(length * 0.54, -hh * 1.18));
            p.restore();
        };
        withReflection(p, at.y(), 0.4, draw);
        p.setBrush(QColor(255, 255, 255, 40));
        p.drawEllipse(QPointF(at.x(), at.y() + length * 0.01), length * 0.55, length * 0.02);
    }
    for (int i = 0; i < 4; ++i)
        paintGull(p, f.at(rng.range(0.3, 0.95), rng.range(0.08, 0.3)), f.u(rng.range(0.03, 0.05)),
            QColor(50, 50, 56));
}

// Garden flowers close up against a soft background.
void drawFlowers(QImage &image, Rng &rng, const Daylight &day)
{
    const Frame f { double(image.width()), double(image.height()) };
    QPainter p(&image);
    // The whole scene is painted with this one painter, from the background to the front blooms.
    antialias(p);
    QLinearGradient background(f.at(0, 1), f.at(1, 0));
    background.setColorAt(0, QColor(28, 58, 26));
    background.setColorAt(0.6, QColor(84, 124, 50));
    background.setColorAt(1, lit(QColor(170, 190, 100), day.light));
    p.fillRect(f.rect(), background);
    // Out-of-focus light through leaves.
    for (int i = 0; i < 45; ++i) {
        const QPointF at = f.at(rng.unit(), rng.unit());
        const double radius = f.u(rng.range(0.03, 0.12));
        const QColor c = mix(QColor(200, 230, 120), QColor(255, 250, 220), rng.unit());
        const double alpha = rng.range(0.12, 0.35);
        // The disc keeps most of its brightness up to 0.8 of the radius and then drops quickly,
        // which looks like an out-of-focus highlight and not like a soft glow.
        QRadialGradient g(at, radius);
        g.setColorAt(0, withAlpha(c, alpha));
        g.setColorAt(0.8, withAlpha(c, alpha * 0.85));
        g.setColorAt(1, withAlpha(c, 0));
        p.setBrush(g);
        p.drawEllipse(at, radius, radius);
    }
    // Blurred stems behind.
    for (int i = 0; i < 8; ++i) {
        const double x = rng.unit();
        p.setPen(
            QPen(QColor(30, 70, 30, 90), f.u(rng.range(0.02, 0.04)), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(f.at(x, 1.05), f.at(x + rng.range(-0.1, 0.1), rng.range(0.2, 0.6)));
    }
    p.setPen(Qt::NoPen);

    struct Bloom
    {
        QPointF at;
        double radius;
        QColor petal;
    };
    // Places and sizes are fixed so that the composition holds; stems, leaves and petals vary with
    // the seed. Later blooms are painted over earlier ones.
    const std::array<Bloom, 4> blooms { Bloom { f.at(0.3, 0.42), f.u(0.2), QColor(236, 96, 150) },
        Bloom { f.at(0.7, 0.32), f.u(0.16), QColor(246, 246, 250) },
        Bloom { f.at(0.56, 0.8), f.u(0.15), QColor(250, 170, 60) },
        Bloom { f.at(0.9, 0.75), f.u(0.09), QColor(200, 110, 200) } };
    for (const Bloom &bloom : blooms) {
        // Stem and a leaf.
        const QPointF foot(bloom.at.x() + f.u(rng.range(-0.1, 0.1)), f.h * 1.05);
        QPainterPath stem;
        stem.moveTo(bloom.at);
        stem.quadTo(QPointF(bloom.at.x() + f.u(0.06), (bloom.at.y() + foot.y()) / 2), foot);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(62, 110, 44), bloom.radius * 0.09, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(stem);
        p.setPen(Qt::NoPen);
        // The leaf grows from a point a little past the middle of the stem's length, found on the
        // curve itself so that it stays attached however the stem bends.
        const QPointF leafAt = stem.pointAtPercent(0.55);
        p.save();
        p.translate(leafAt);
        p.rotate(rng.range(-40, -10));
        QLinearGradient leafShade(0, -bloom.radius * 0.15, 0, bloom.radius * 0.15);
        leafShade.setColorAt(0, QColor(110, 160, 70));
        leafShade.setColorAt(1, QColor(40, 90, 36));
        p.setBrush(leafShade);
        QPainterPath leaf;
        leaf.moveTo(0, 0);
        leaf.quadTo(bloom.radius * 0.5, -bloom.radius * 0.3, bloom.radius * 1.1, 0);
        leaf.quadTo(bloom.radius * 0.5, bloom.radius * 0.25, 0, 0);
        p.drawPath(leaf);
        p.restore();

        // Petals, each a little different, with fine veins.
        const int petals = 8;
        const double turn = rng.range(0, 45);
        for (int i = 0; i < petals; ++i) {
            p.save();
            p.translate(bloom.at);
            // Petals are 45 degrees apart, with up to 6 degrees of variation each. The origin is
            // the bloom's centre, so the petal is drawn lying along the x axis and the rotation
            // does the rest.
            p.rotate(turn + i * 360.0 / petals + rng.range(-6, 6));
            const double length = bloom.radius * rng.range(0.9, 1.05);
            const double width = bloom.radius * 0.3;
            QPainterPath petal;
            petal.moveTo(0, 0);
            petal.cubicTo(length * 0.3, -width, length * 0.9, -width * 1.1, length, -width * 0.3);
            petal.lineTo(length * 0.95, 0);
            // Together with the line before, this goes in to 0.95 of the length and out again,
            // which leaves a small notch at the petal's tip.
            petal.lineTo(length, width * 0.3);
            petal.cubicTo(length * 0.9, width * 1.1, length * 0.3, width, 0, 0);
            QLinearGradient shade(0, 0, length, 0);
            shade.setColorAt(0, bloom.petal.darker(150));
            shade.setColorAt(0.4, lit(bloom.petal, day.light));
            shade.setColorAt(1, lit(bloom.petal, day.light).lighter(112));
            p.setBrush(shade);
            p.drawPath(petal);
            p.setPen(QPen(withAlpha(bloom.petal.darker(135), 0.5), std::max(0.6, width * 0.04)));
            for (int v = -1; v <= 1; ++v)
                p.drawLine(QPointF(length * 0.25, 0), QPointF(length * 0.9, v * width * 0.4));
            p.setPen(Qt::NoPen);
            p.restore();
        }
        QRadialGradient disc(
            bloom.at - QPointF(bloom.radius * 0.06, bloom.radius * 0.06), bloom.radius * 0.26);
        disc.setColorAt(0, QColor(255, 220, 80));
        disc.setColorAt(1, QColor(170, 100, 20));
        p.setBrush(disc);
        p.drawEllipse(bloom.at, bloom.radius * 0.22, bloom.radius * 0.22);
        for (int i = 0; i < 24; ++i) {
            const double angle = i * 2 * Pi / 24;
            p.setBrush(QColor(120, 70, 10));
            p.drawEllipse(
                bloom.at + QPointF(std::cos(angle), std::sin(angle)) * bloom.radius * 0.19,
                bloom.radius * 0.025, bloom.radius * 0.025);
        }
    }
}

// ---------------------------------------------------------------------------------------
// Finishing: the lens and the sensor

void paintVignette(QImage &image, double strength)
{
    QPainter p(&image);
    const QPointF centre(image.width() / 2.0, image.height() / 2.0);
    QRadialGradient g(centre, std::hypot(centre.x(), centre.y()));
    g.setColorAt(0.0, QColor(0, 0, 0, 0));
    g.setColorAt(0.55, QColor(0, 0, 0, 0));
    g.setColorAt(1.0, QColor(0, 0, 0, int(255 * strength)));
    p.fillRect(image.rect(), g);
}

// A 1-2-1 blur both ways: edges as soft as a real lens draws them. RGBX8888 only.
void soften(QImage &image)
{
    const int w = image.width();
    const int h = image.height();
    // The blur needs a neighbour on both sides, so a smaller picture is left as it is. In larger
    // ones the outermost pixels miss the pass that would need a neighbour outside the picture.
    if (w < 3 || h < 3)
        return;
    // Holds the row as it was before this pass. The picture is changed in place, so reading
    // neighbours from it directly would mix in values already blurred.
    std::vector<uchar> row(size_t(w) * 4);
    for (int y = 0; y < h; ++y) {
        uchar *line = image.scanLine(y);
        std::copy(line, line + row.size(), row.begin());
        // The added 2 rounds the division by 4. Across a hard edge of 0, 0, 255, 255 the two
        // middle values become 64 and 191.
        for (int x = 1; x < w - 1; ++x)
            for (int c = 0; c < 3; ++c)
                line[x * 4 + c] = uchar(
                    (row[(x - 1) * 4 + c] + 2 * row[x * 4 + c] + row[(x + 1) * 4 + c] + 2) >> 2);
    }
    // The vertical pass starts from the rows the horizontal one has already blurred. above keeps
    // the previous row from before its vertical change, while the row below has not been touched
    // yet.
    std::vector<uchar> above(image.scanLine(0), image.scanLine(0) + row.size());
    for (int y = 1; y < h - 1; ++y) {
        uchar *line = image.scanLine(y);
        const uchar *below = image.constScanLine(y + 1);
        std::copy(line, line + row.size(), row.begin());
        // Includes the fourth byte of each pixel, which stays at 255 because the average of equal
        // values is unchanged.
        for (size_t i = 0; i < row.size(); ++i)
            line[i] = uchar((above[i] + 2 * row[i] + below[i] + 2) >> 2);
        // row holds the current row before its change and becomes the next row's above. Swapping
        // saves a copy, and row is overwritten at the start of the next turn.
        above.swap(row);
    }
}

// Sensor noise: a little luminance grain, triangular in distribution. RGBX8888 only.
void addGrain(QImage &image, Rng &rng, int amplitude)
{
    // Leaves the picture alone and takes nothing from the generator.
    if (amplitude <= 0)
        return;
    for (int y = 0; y < image.height(); ++y) {
        uchar *line = image.scanLine(y);
        quint32 r = 0;
        for (int x = 0; x < image.width(); ++x) {
            // Two pixels' worth of noise from each 32-bit draw.
            r = x % 2 ? r >> 16 : rng.bits();
            // Two bytes add up to 0 to 510, so the term in brackets lies in -255 to 255, with
            // values near zero the most frequent. With amplitude 5 the result stays within -4 to
            // 4; bytes 200 and 180 give 125 * 5 / 256 = 2.
            const int noise = (int(r & 0xff) + int((r >> 8) & 0xff) - 255) * amplitude / 256;
            // The same amount goes to red, green and blue, so the grain changes brightness and
            // leaves the hue nearly as it was.
            for (int c = 0; c < 3; ++c)
                line[x * 4 + c] = uchar(std::clamp(line[x * 4 + c] + noise, 0, 255));
        }
    }
}

// The picture, finished and in QImage::Format_RGBX8888.
QImage renderPhoto(Scene scene, QSize size, quint32 seed, const Daylight &day, int grain)
{
    // Scenes are drawn in a 32-bit format because paintWater reads and writes rows as QRgb.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    // One generator serves scene and grain, so a picture is determined by scene, size, seed, light
    // and grain together.
    Rng rng(seed);
    switch (scene) {
    case Scene::Countryside:
        drawCountryside(image, rng, day);
        break;
    case Scene::Lighthouse:
        drawLighthouse(image, rng, day);
        break;
    case Scene::TallTree:
        drawTallTree(image, rng, day);
        break;
    case Scene::Beach:
        drawBeach(image, rng, day);
        break;
    case Scene::Harbour:
        drawHarbour(image, rng, day);
        break;
    case Scene::Flowers:
        drawFlowers(image, rng, day);
        break;
    }
    paintVignette(image, 0.3);
    // soften, addGrain, the palette code and the JPEG encoder address pixels as bytes in R, G, B,
    // X order, so the conversion has to come before them.
    QImage photo = image.convertToFormat(QImage::Format_RGBX8888);
    // The blur must run before the grain is added, or it would smooth the grain away.
    soften(photo);
    addGrain(photo, rng, grain);
    return photo;
}

// ---------------------------------------------------------------------------------------
// JPEG

// Errors are reported as text on the way out; an empty string means it worked.
using Error = QString;

// Expects four bytes per pixel in R, G, B, X order. On failure it fills *error and returns an
// empty array; on success *error is not touched, so the caller should pass in an empty one.
QByteArray encodeJpeg(const QImage &rgbx, int quality, Error *error)
{
    tjhandle encoder = tjInitCompress();
    if (!encoder) {
        *error = QStringLiteral("TurboJPEG: %1").arg(QString::fromUtf8(tjGetErrorStr2(nullptr)));
        return {};
    }
    // A null buffer with size 0 makes TurboJPEG allocate the output itself. That memory belongs to
    // the library's allocator and has to go back through tjFree.
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    QByteArray jpeg;
    if (tjCompress2(encoder, rgbx.constBits(), rgbx.width(), int(rgbx.bytesPerLine()),
            rgbx.height(), TJPF_RGBX, &buffer, &size, TJSAMP_420, quality, 0)
        == 0)
        jpeg = QByteArray(reinterpret_cast<const char *>(buffer), qsizetype(size));
    else
        *error = QStringLiteral("TurboJPEG: %1").arg(QString::fromUtf8(tjGetErrorStr2(encoder)));
    // Reached on success and on failure alike; by now jpeg has its own copy of the bytes. The
    // encoder's error text has been copied too, before the handle is destroyed.
    tjFree(buffer);
    tjDestroy(encoder);
    return jpeg;
}

// An EXIF block holding only the orientation tag, put right after the start-of-image marker
// as cameras do: big-endian TIFF header, IFD0 with one SHORT entry, no next IFD.
QByteArray withExifOrientation(const QByteArray &jpeg, quint16 orientation)
{
    // The pieces are appended in file order, and the byte order is written out by hand, so the
    // result does not depend on the machine's.
    QByteArray segment;
    const auto put16 = [&segment](quint32 v) {
        segment.append(char((v >> 8) & 0xff));
        segment.append(char(v & 0xff));
    };
    const auto put32 = [&](quint32 v) {
        put16(v >> 16);
        put16(v & 0xffff);
    };
    segment.append("\xff\xe1", 2);
    put16(0); // length, filled in below
    // The lengths are given explicitly because the text contains zero bytes, at which a plain C
    // string would end.
    segment.append("Exif\0\0", 6);
    segment.append("MM\0*", 4);
    // Offsets count from the first byte of the TIFF header, not from the start of the segment:
    // four bytes of order mark and magic plus these four make 8.
    put32(8); // IFD0 follows the header
    put16(1); // entries
    put16(0x0112);
    put16(3); // SHORT
    put32(1); // count
    put16(orientation);
    put16(0); // a value shorter than four bytes is left-justified
    put32(0); // no next IFD
    // The length field counts itself and what follows but not the two marker bytes. The segment is
    // 36 bytes long, so 34 is stored.
    const qsizetype length = segment.size() - 2;
    segment[2] = char((length >> 8) & 0xff);
    segment[3] = char(length & 0xff);
    // The first two bytes are the start-of-image marker; everything after them is moved back
    // unchanged.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

// ---------------------------------------------------------------------------------------
// Palettes, GIF and BMP

// Up to maxColours colours by median cut over a 5-bit-per-channel histogram; each box's
// colour is the mean of the pixels in it. RGBX8888 input.
QList<QRgb> medianCutPalette(const QImage &image, int maxColours)
{
    // One bin for each combination of the channels' top five bits, 32 * 32 * 32 in total. The sums
    // keep the full 8-bit values, so averages are not limited to five bits.
    std::vector<qint64> count(32768, 0);
    std::vector<std::array<qint64, 3>> sum(32768, { 0, 0, 0 });
    for (int y = 0; y < image.height(); ++y) {
        const uchar *line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const uchar *px = line + x * 4;
            // Red takes the top five bits, then green, then blue: (200, 100, 50) becomes 25 << 10
            // | 12 << 5 | 6 = 25990.
            const int key = (px[0] >> 3) << 10 | (px[1] >> 3) << 5 | (px[2] >> 3);
            ++count[size_t(key)];
            for (int c = 0; c < 3; ++c)
                sum[size_t(key)][size_t(c)] += px[c];
        }
    }
    struct Entry
    {
        std::array<int, 3> rgb;
        qint64 count;
        std::array<qint64, 3> sum;
    };
    std::vector<Entry> entries;
    for (size_t key = 0; key < count.size(); ++key) {
        if (count[key] == 0)
            continue;
        // An entry's colour is the mean of its pixels. That mean lies within the bin, so entries
        // from different bins differ in at least one channel.
        const qint64 n = count[key];
        entries.push_back(
            { { int(sum[key][0] / n), int(sum[key][1] / n), int(sum[key][2] / n) }, n, sum[key] });
    }

    struct Box
    {
        // A half-open range of entries. The boxes divide the array between them without overlap,
        // so sorting the entries of one leaves the others alone.
        size_t begin, end;
    };
    std::vector<Box> boxes { { 0, entries.size() } };
    while (int(boxes.size()) < maxColours) {
        int best = -1;
        int bestChannel = 0;
        double bestScore = 0;
        for (size_t b = 0; b < boxes.size(); ++b) {
            // A box with a single entry cannot be divided further.
            if (boxes[b].end - boxes[b].begin < 2)
                continue;
            std::array<int, 3> low { 255, 255, 255 };
            std::array<int, 3> high { 0, 0, 0 };
            qint64 population = 0;
            for (size_t i = boxes[b].begin; i < boxes[b].end; ++i) {
                for (size_t c = 0; c < 3; ++c) {
                    low[c] = std::min(low[c], entries[i].rgb[c]);
                    high[c] = std::max(high[c], entries[i].rgb[c]);
                }
                population += entries[i].count;
            }
            for (int c = 0; c < 3; ++c) {
                // Weighs how far a channel spreads against how many pixels are affected: a range
                // of 40 over 10000 pixels scores 4000, while 100 over 400 pixels scores 2000. The
                // square root keeps large flat areas from taking up the whole palette.
                const double score
                    = (high[size_t(c)] - low[size_t(c)]) * std::sqrt(double(population));
                if (score > bestScore) {
                    bestScore = score;
                    best = int(b);
                    bestChannel = c;
                }
            }
        }
        // Nothing is left to divide, so the picture has fewer distinct bins than maxColours and
        // the palette stays shorter.
        if (best < 0)
            break;
        const Box box = boxes[size_t(best)];
        // Puts the box in order along its chosen channel, so that cutting the range in two
        // separates low values from high ones.
        std::stable_sort(entries.begin() + qsizetype(box.begin),
            entries.begin() + qsizetype(box.end), [bestChannel](const Entry &a, const Entry &b) {
                return a.rgb[size_t(bestChannel)] < b.rgb[size_t(bestChannel)];
            });
        qint64 total = 0;
        for (size_t i = box.begin; i < box.end; ++i)
            total += entries[i].count;
        // Cuts where half of the pixels are reached, not half of the entries. For counts of 10, 30
        // and 60 the running total is 10, then 40, and the loop ends with the cut after the second
        // entry.
        size_t split = box.begin + 1;
        qint64 running = 0;
        // Stopping one short of the end leaves at least one entry for the upper box, and starting
        // split at begin + 1 leaves one for the lower. No box becomes empty, so the division by n
        // below is valid for a picture with pixels.
        for (size_t i = box.begin; i + 1 < box.end; ++i) {
            running += entries[i].count;
            split = i + 1;
            if (running * 2 >= total)
                break;
        }
        boxes[size_t(best)] = { box.begin, split };
        boxes.push_back({ split, box.end });
    }

    QList<QRgb> palette;
    for (const Box &box : boxes) {
        // Averages the original sums rather than the entries' rounded means, so rounding happens
        // once, and frequent colours weigh more.
        std::array<qint64, 3> total { 0, 0, 0 };
        qint64 n = 0;
        for (size_t i = box.begin; i < box.end; ++i) {
            for (size_t c = 0; c < 3; ++c)
                total[c] += entries[i].sum[c];
            n += entries[i].count;
        }
        palette << qRgb(int(total[0] / n), int(total[1] / n), int(total[2] / n));
    }
    return palette;
}

// Maps each pixel to its nearest palette colour after a 4 x 4 ordered-dither offset.
QImage quantise(const QImage &image, const QList<QRgb> &palette, int ditherStrength)
{
    static constexpr int Bayer[4][4]
        = { { 0, 8, 2, 10 }, { 12, 4, 14, 6 }, { 3, 11, 1, 9 }, { 15, 7, 13, 5 } };
    // Indices are one byte, so the palette may have at most 256 colours.
    QImage indexed(image.size(), QImage::Format_Indexed8);
    indexed.setColorTable(palette);
    // Remembers the answer per colour after dithering, since a search goes through the whole
    // palette and the same colours come up often.
    std::unordered_map<quint32, uchar> nearest;
    for (int y = 0; y < image.height(); ++y) {
        const uchar *line = image.constScanLine(y);
        uchar *out = indexed.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            // Turns the matrix values 0 to 15 into an offset balanced around zero. With a strength
            // of 10 the ends are -15 * 10 / 32 = -4 and 15 * 10 / 32 = 4. The pattern repeats
            // every four pixels both ways.
            const int offset = ((2 * Bayer[y & 3][x & 3] + 1) - 16) * ditherStrength / 32;
            std::array<int, 3> rgb;
            for (size_t c = 0; c < 3; ++c)
                rgb[c] = std::clamp(line[x * 4 + int(c)] + offset, 0, 255);
            const quint32 key = quint32(rgb[0] << 16 | rgb[1] << 8 | rgb[2]);
            auto found = nearest.find(key);
            if (found == nearest.end()) {
                int bestIndex = 0;
                int bestDistance = std::numeric_limits<int>::max();
                for (int i = 0; i < int(palette.size()); ++i) {
                    const QRgb p = palette[i];
                    const int dr = qRed(p) - rgb[0];
                    const int dg = qGreen(p) - rgb[1];
                    const int db = qBlue(p) - rgb[2];
                    // A squared distance that counts green most and blue least, close to how the
                    // eye weighs them. On a tie the lower index wins, which keeps the result
                    // repeatable.
                    const int distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
                    if (distance < bestDistance) {
                        bestDistance = distance;
                        bestIndex = i;
                    }
                }
                found = nearest.emplace(key, uchar(bestIndex)).first;
            }
            out[x] = found->second;
        }
    }
    return indexed;
}

// GIF's variant of LZW: codes packed least significant bit first, from minimum + 1 bits
// wide up to 12, and a clear code whenever the table of 4096 codes is full.
class GifLzwEncoder
{
public:
    // With a minimum size of 8, codes 0 to 255 stand for single indices, 256 is the clear code,
    // 257 the end code, and new table entries begin at 258.
    explicit GifLzwEncoder(int minimumCodeSize)
        : m_minimumCodeSize(minimumCodeSize)
        , m_clearCode(1 << minimumCodeSize)
        , m_endCode(m_clearCode + 1)
        , m_codeWidth(minimumCodeSize + 1)
    { }

    // To be used once per object, since the output and code width carry over between calls. For
    // the indices 1, 1, 1, 1 with a minimum size of 2, the codes are 4 (clear), 1, 6 (the pair 1,
    // 1), 1 and 5 (end). Indices must be below the clear code.
    QByteArray encode(const std::vector<uchar> &indices)
    {
        writeCode(m_clearCode);
        resetTable();
        if (indices.empty()) {
            writeCode(m_endCode);
            flush();
            return m_bytes;
        }
        // prefix is the code for the longest run matched so far, which has not been written yet.
        int prefix = indices.front();
        for (size_t i = 1; i < indices.size(); ++i) {
            const int next = indices[i];
            // A prefix is below 4096 and an index below 256, so each pair has its own key: 300
            // followed by 5 gives 300 * 256 + 5 = 76805.
            const int key = prefix << 8 | next;
            const auto found = m_table.find(key);
            if (found != m_table.end()) {
                prefix = found->second;
                continue;
            }
            writeCode(prefix);
            // The run just written plus the next index becomes a new entry, so a repeat of it
            // later costs a single code.
            m_table.emplace(key, m_nextCode++);
            // Code 4095 has just been given out and no 12-bit code is left, so both sides start
            // afresh. next is not lost: it becomes the new prefix and is written after the clear
            // code.
            if (m_nextCode == MaxCodes) {
                writeCode(m_clearCode);
                resetTable();
            }
            prefix = next;
        }
        // The run still being matched when the input ended.
        writeCode(prefix);
        writeCode(m_endCode);
        flush();
        return m_bytes;
    }

private:
    static constexpr int MaxCodes = 4096;
    static constexpr int MaxWidth = 12;

    void resetTable()
    {
        m_table.clear();
        m_nextCode = m_endCode + 1;
    }

    // Writes a code as wide as the decoder will read it. A decoder adds a table entry for
    // every code after the first since a clear (one step behind the encoder) and widens
    // when its next free code reaches the next power of two; that is mirrored here.
    void writeCode(int code)
    {
        // Fewer than 8 bits remain from the call before and a code has at most 12, so 32 bits are
        // plenty. The new code goes in above the waiting bits.
        m_bits |= quint32(code) << m_bitCount;
        m_bitCount += m_codeWidth;
        while (m_bitCount >= 8) {
            m_bytes.append(char(m_bits & 0xff));
            m_bits >>= 8;
            m_bitCount -= 8;
        }
        // The clear code itself still goes out at the old width; the reset takes effect for the
        // code after it.
        if (code == m_clearCode) {
            m_codeWidth = m_minimumCodeSize + 1;
            m_decoderNext = m_endCode + 1;
            m_decoderHasPrevious = false;
            return;
        }
        if (code == m_endCode)
            return;
        // The first code after a clear gives a decoder nothing to combine with, so it adds no
        // entry.
        if (!m_decoderHasPrevious) {
            m_decoderHasPrevious = true;
            return;
        }
        if (m_decoderNext < MaxCodes) {
            ++m_decoderNext;
            // With 9-bit codes and 258 as the first free entry, the decoder reaches 512 after the
            // 255th code, so the 256th is the first with 10 bits. The width stops at 12. Using
            // m_nextCode here would widen one code too early.
            if (m_decoderNext == (1 << m_codeWidth) && m_codeWidth < MaxWidth)
                ++m_codeWidth;
        }
    }

    // Writes the last incomplete byte, with its unused upper bits zero.
    void flush()
    {
        if (m_bitCount > 0)
            m_bytes.append(char(m_bits & 0xff));
        m_bits = 0;
        m_bitCount = 0;
    }

    const int m_minimumCodeSize;
    const int m_clearCode;
    const int m_endCode;
    int m_codeWidth;
    int m_nextCode = 0;
    // The next free entry in a decoder reading this stream. It decides the code width, while
    // m_nextCode numbers the encoder's own entries.
    int m_decoderNext = 0;
    bool m_decoderHasPrevious = false;
    std::unordered_map<int, int> m_table;
    quint32 m_bits = 0;
    int m_bitCount = 0;
    QByteArray m_bytes;
};

// A single-frame GIF89a with a global colour table, from an 8-bit indexed image.
QByteArray encodeGif(const QImage &indexed)
{
    const QList<QRgb> palette = indexed.colorTable();
    int bits = 1;
    // The smallest power of two that holds the palette: 200 colours need 8 bits, 5 need 3. GIF
    // stores table sizes in no other steps.
    while ((1 << bits) < palette.size())
        ++bits;
    QByteArray gif("GIF89a");
    const auto put16 = [&gif](int v) {
        gif.append(char(v & 0xff));
        gif.append(char((v >> 8) & 0xff));
    };
    put16(indexed.width());
    put16(indexed.height());
    // Both size fields hold the bit count less one. A full palette of 256 gives 0x80 | 0x70 | 0x07
    // = 0xf7.
    gif.append(char(0x80 | (bits - 1) << 4 | (bits - 1))); // global table, its size
    gif.append('\0'); // background colour
    gif.append('\0'); // square pixels
    // The table must have exactly the size announced above, so missing colours are filled up with
    // black.
    for (int i = 0; i < (1 << bits); ++i) {
        const QRgb c = i < palette.size() ? palette[i] : qRgb(0, 0, 0);
        gif.append(char(qRed(c)));
        gif.append(char(qGreen(c)));
        gif.append(char(qBlue(c)));
    }
    gif.append(char(0x2c)); // image descriptor: whole screen, no local table, not interlaced
    put16(0);
    put16(0);
    put16(indexed.width());
    put16(indexed.height());
    gif.append('\0');

    // GIF does not allow a minimum code size below 2, even for a picture of two colours.
    const int minimumCodeSize = std::max(2, bits);
    std::vector<uchar> indices;
    indices.reserve(size_t(indexed.width()) * size_t(indexed.height()));
    // Copied row by row, taking just width bytes from each, because rows of a QImage may be padded
    // at the end.
    for (int y = 0; y < indexed.height(); ++y)
        indices.insert(
            indices.end(), indexed.constScanLine(y), indexed.constScanLine(y) + indexed.width());
    const QByteArray data = GifLzwEncoder(minimumCodeSize).encode(indices);
    gif.append(char(minimumCodeSize));
    // GIF data comes in blocks of up to 255 bytes with the length in front: 600 bytes become
    // blocks of 255, 255 and 90. None of them has length 0, which marks the end.
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const qsizetype n = std::min<qsizetype>(255, data.size() - at);
        gif.append(char(n));
        gif.append(data.constData() + at, n);
    }
    gif.append('\0'); // end of the image data
    gif.append(char(0x3b)); // trailer
    return gif;
}

// ---------------------------------------------------------------------------------------
// Files

Error writeFile(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves an existing file at this path as it was. The tests stop at the first failure.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    return {};
}

// Qt must read the file back as exactly the expected picture.
Error verifyReadsBack(const QString &path, const QImage &expected)
{
    QImageReader reader(path);
    // Checked first because the comparison below walks both pictures with one set of coordinates.
    // A file that cannot be read has an invalid size and is reported here too.
    if (reader.size() != expected.size())
        return QStringLiteral("%1 reads back as %2 x %3")
            .arg(path)
            .arg(reader.size().width())
            .arg(reader.size().height());
    // Both are turned into plain colours, so an indexed picture is compared by what it shows and
    // not by its palette's order. The exact comparison suits lossless formats such as BMP and GIF;
    // a JPEG would not pass it.
    const QImage read = reader.read().convertToFormat(QImage::Format_RGB32);
    const QImage want = expected.convertToFormat(QImage::Format_RGB32);
    if (read.isNull())
        return QStringLiteral("%1 does not read back: %2").arg(path, reader.errorString());
    for (int y = 0; y < want.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(read.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(want.constScanLine(y));
        for (int x = 0; x < want.width(); ++x)
            if (a[x] != b[x])
                return QStringLiteral("%1 reads back different at %2, %3").arg(path).arg(x).arg(y);
    }
    return {};
}

// orientation is the EXIF value. At 1, meaning upright, the encoder's output is written without an
// EXIF block.
Error writeJpeg(const QString &path, const QImage &rgbx, int quality, int orientation = 1)
{
    Error error;
    QByteArray jpeg = encodeJpeg(rgbx, quality, &error);
    if (!error.isEmpty())
        return error;
    if (orientation != 1)
        jpeg = withExifOrientation(jpeg, quint16(orientation));
    return writeFile(path, jpeg);
}

Error writeSamples(const QString &folder)
{
    const QDir dir(folder);
    // Reads the size back from disk, so it must be called after the file has been written.
    const auto report = [&](const QString &name) {
        std::printf("%-20s %8lld bytes\n", qPrintable(name), QFileInfo(dir.filePath(name)).size());
    };
    Error error;

    // The seeds here are fixed per sample. Changing one, or the order of random draws in its
    // scene, gives a different photograph.
    error = writeJpeg(dir.filePath("landscape.jpg"),
        renderPhoto(Scene::Countryside, { 1600, 1200 }, 11, Noon, 5), 85);
    if (!error.isEmpty())
        return error;
    report("landscape.jpg");

    error = writeJpeg(dir.filePath("portrait.jpg"),
        renderPhoto(Scene::Lighthouse, { 900, 1200 }, 23, Golden, 5), 85);
    if (!error.isEmpty())
        return error;
    report("portrait.jpg");

    // Drawn upright, stored turned a quarter anticlockwise: orientation 6 turns it back.
    const QImage upright = renderPhoto(Scene::TallTree, { 900, 1200 }, 37, Morning, 5);
    // The stored picture is 1200 x 900. A reader that ignores the orientation tag shows the tree
    // lying on its side, which makes a mistake easy to see.
    error = writeJpeg(
        dir.filePath("camera-rotated.jpg"), upright.transformed(QTransform().rotate(-90)), 85, 6);
    if (!error.isEmpty())
        return error;
    report("camera-rotated.jpg");

    const QImage harbour = renderPhoto(Scene::Harbour, { 400, 300 }, 41, Golden, 3);
    // Both limited-colour samples take this route: the palette comes from the undithered picture,
    // then quantise maps the pixels onto it.
    const QImage harbourIndexed = quantise(harbour, medianCutPalette(harbour, 256), 10);
    const QString harbourPath = dir.filePath("harbour.bmp");
    QImageWriter bmp(harbourPath, "bmp");
    if (!bmp.write(harbourIndexed))
        return QStringLiteral("cannot write %1: %2").arg(harbourPath, bmp.errorString());
    // Compared with the indexed picture and not with the original, as the loss of colours has
    // already happened.
    error = verifyReadsBack(harbourPath, harbourIndexed);
    if (!error.isEmpty())
        return error;
    report("harbour.bmp");

    const QImage flowers = renderPhoto(Scene::Flowers, { 320, 240 }, 53, Noon, 2);
    const QImage flowersIndexed = quantise(flowers, medianCutPalette(flowers, 256), 10);
    const QString flowersPath = dir.filePath("flowers.gif");
    error = writeFile(flowersPath, encodeGif(flowersIndexed));
    if (error.isEmpty())
        error = verifyReadsBack(flowersPath, flowersIndexed);
    if (!error.isEmpty())
        return error;
    report("flowers.gif");

    error = writeJpeg(
        dir.filePath("BEACH.JPG"), renderPhoto(Scene::Beach, { 1200, 800 }, 67, Noon, 5), 85);
    if (!error.isEmpty())
        return error;
    report("BEACH.JPG");
    return {};
}

Error writeLarge(int count, const QString &folder)
{
    const QDir dir(folder);
    const std::array<Scene, 5> scenes { Scene::Countryside, Scene::Beach, Scene::Lighthouse,
        Scene::Harbour, Scene::TallTree };
    const std::array<const Daylight *, 3> days { &Noon, &Golden, &Morning };
    // Enough digits for the highest number, and at least three, so that the names sort in
    // numerical order: a count of 1200 starts at large-0001.jpg.
    const int digits = std::max(3, int(QString::number(count).size()));
    for (int i = 1; i <= count; ++i) {
        QElapsedTimer timer;
        timer.start();
        // The scene changes with each picture and the light after each round of five, so the
        // combinations repeat after 15. Number 7 is Beach, as 6 % 5 = 1, in Golden light, as 6 / 5
        // = 1.
        const Scene scene = scenes[size_t((i - 1) % int(scenes.size()))];
        const Daylight &day = *days[size_t((i - 1) / int(scenes.size()) % int(days.size()))];
        const QString name = QStringLiteral("large-%1.jpg").arg(i, digits, 10, QLatin1Char('0'));
        // The seed follows the number, so pictures that share scene and light still differ, and a
        // given number looks the same whatever count was asked for.
        const Error error = writeJpeg(
            dir.filePath(name), renderPhoto(scene, { 4000, 3000 }, quint32(1000 + i), day, 6), 90);
        if (!error.isEmpty())
            return error;
        std::printf("%s %lld bytes, %lld ms\n", qPrintable(name),
            QFileInfo(dir.filePath(name)).size(), timer.elapsed());
        // Shows progress at once even when the output goes to a pipe or file, where it would
        // otherwise be held back.
        std::fflush(stdout);
    }
    return {};
}

// Returns the exit status for wrong arguments, 2, so that main can print and leave in one
// statement. Failures while working give 1.
int usage()
{
    std::fputs("usage: orvella_samplemaker samples OUTDIR\n"
               "       orvella_samplemaker large COUNT OUTDIR\n",
        stderr);
    return 2;
}

} // namespace
} // namespace Orvella

int main(int argc, char **argv)
{
    // Lets the tool run without a display, while a platform chosen by the user is kept. It has to
    // be set before QGuiApplication is created, which is when the variable is read.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);

    QString folder;
    // Stays 0 for the samples command. The large command requires at least 1, so the value also
    // tells the two apart further down.
    int count = 0;
    if (arguments.size() == 2 && arguments[0] == QLatin1String("samples")) {
        folder = arguments[1];
    } else if (arguments.size() == 3 && arguments[0] == QLatin1String("large")) {
        bool ok = false;
        count = arguments[1].toInt(&ok);
        if (!ok || count < 1)
            return Orvella::usage();
        folder = arguments[2];
    } else {
        return Orvella::usage();
    }
    // Creates missing parent folders too, and succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        std::fprintf(
            stderr, "orvella_samplemaker: cannot make the folder %s\n", qPrintable(folder));
        return 1;
    }
    const Orvella::Error error
        = count > 0 ? Orvella::writeLarge(count, folder) : Orvella::writeSamples(folder);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "orvella_samplemaker: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
