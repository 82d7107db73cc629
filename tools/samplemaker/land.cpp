/*
 * Builds hill lines from sums of sine waves, fills the land beneath them and scatters grass and
 * flowers over it. Positions are fractions of the frame and pass through Frame on their way to the
 * painter. Hills and petals are filled with the painter's current pen, so one left set would
 * outline them.
 */
#include "land.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QRadialGradient>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Orvella::SampleMaker {

namespace {

// Draws one ellipse repeatedly in a rotated coordinate system, so the gradient along x runs from
// the centre to the tip of each petal. Five petals stand 72 degrees apart.
void paintFlower(QPainter &p, QPointF centre, double radius, const QColor &petal,
    const QColor &middle, int petals, double rotation)
{
    const QTransform outer = p.transform();
    QLinearGradient g(0, 0, radius, 0);
    g.setColorAt(0, petal.darker(125));
    g.setColorAt(1, petal.lighter(112));
    p.setBrush(g);
    for (int i = 0; i < petals; ++i) {
        // Starts from the saved transform each time, otherwise the rotations would add up.
        p.setTransform(QTransform(outer)
                           .translate(centre.x(), centre.y())
                           .rotate(rotation + i * 360.0 / petals));
        p.drawEllipse(QPointF(radius * 0.55, 0), radius * 0.5, radius * 0.24);
    }
    p.setTransform(outer);
    QRadialGradient disc(centre - QPointF(radius * 0.08, radius * 0.08), radius * 0.3);
    disc.setColorAt(0, middle.lighter(130));
    disc.setColorAt(1, middle.darker(140));
    p.setBrush(disc);
    p.drawEllipse(centre, radius * 0.26, radius * 0.26);
}

const std::array<QColor, 6> MeadowFlowers { QColor(250, 250, 246), QColor(252, 214, 60),
    QColor(236, 120, 160), QColor(160, 110, 210), QColor(226, 60, 50), QColor(250, 250, 246) };

} // namespace

// Draws a frequency and a phase for each wave, so the order here fixes the hill's shape for a
// given seed. Higher waves are weaker, and roughness scales all but the first.
Ridge::Ridge(Rng &rng, double top, double bottom, double roughness)
    : m_top(top)
    , m_bottom(bottom)
{
    for (size_t k = 0; k < m_frequency.size(); ++k) {
        m_frequency[k] = (k + 1) * rng.range(0.7, 1.3) * (k == 0 ? 0.8 : 1.4);
        m_phase[k] = rng.range(0, 2 * Pi);
        m_amplitude[k] = std::pow(double(k + 1), -1.3) * (k == 0 ? 1.0 : roughness);
        m_total += m_amplitude[k];
    }
}

double Ridge::at(double x) const
{
    double v = 0;
    for (size_t k = 0; k < m_frequency.size(); ++k)
        v += m_amplitude[k] * std::sin(2 * Pi * m_frequency[k] * x + m_phase[k]);
    // Dividing by the sum of amplitudes keeps the wave within -1 to 1, so the line stays between
    // top and bottom: with 0.4 and 0.6, a sum of 0 gives 0.5.
    return m_bottom - (m_bottom - m_top) * (v / m_total + 1) / 2;
}

QPainterPath Ridge::path(const Frame &f, double floor, double from, double to) const
{
    QPainterPath outline;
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

QPainterPath paintHill(QPainter &p, const Frame &f, const Ridge &ridge, double floor,
    const QColor &upper, const QColor &lower)
{
    const QPainterPath outline = ridge.path(f, floor);
    // The gradient starts at the ridge's upper limit, not its actual crest, so a lower crest
    // begins part of the way towards lower.
    QLinearGradient gradient(0, f.y(ridge.top()), 0, f.y(floor));
    gradient.setColorAt(0, upper);
    gradient.setColorAt(1, lower);
    p.setBrush(gradient);
    p.drawPath(outline);
    return outline;
}

// Places every item before any is skipped, so two passes with equal arguments and equal generators
// agree on the whole meadow and differ only in what they draw.
void paintMeadow(QPainter &p, Rng rng, const Frame &f, const Ridge &ground, double from, double to,
    int blades, int flowers, const QColor &grass, const QColor &light, double beyond, double nearer)
{
    struct Item
    {
        double x, y, depth;
        int flower; // -1 for a blade of grass
        quint32 look;
    };
    std::vector<Item> items;
    for (int i = 0; i < blades + flowers; ++i) {
        const double x = rng.range(from, to);
        const double top = ground.at(x);
        // The power below 1 favours the foreground: 0.5 becomes about 0.57.
        const double depth = std::pow(rng.unit(), 0.8);
        const int flower = i < blades ? -1 : rng.below(int(MeadowFlowers.size()));
        // Depth 0 lies on the ridge and depth 1 just below the frame, so blades rooted out of
        // sight can still reach into it. The last value seeds the item's own generator.
        items.push_back({ x, top + (1.02 - top) * depth, depth, flower, rng.bits() });
    }
    // Far items come first so that nearer ones cover them; equal heights keep their order of
    // creation.
    std::stable_sort(
        items.begin(), items.end(), [](const Item &a, const Item &b) { return a.y < b.y; });

    for (const Item &item : items) {
        // The lower bound is included and the upper is not, so an item on a boundary shared by two
        // passes is drawn once.
        if (item.y < beyond || item.y >= nearer)
            continue;
        // A generator per item keeps its look the same whether or not others were skipped.
        Rng look(item.look);
        const QPointF at = f.at(item.x, item.y);
        const double scale = 0.25 + 1.6 * item.depth * item.depth;
        if (item.flower < 0) {
            const double length = f.u(0.035) * scale * look.range(0.6, 1.3);
            const double lean = look.range(-0.45, 0.45) * length;
            QPainterPath blade;
            blade.moveTo(at);
            blade.quadTo(at + QPointF(lean * 0.15, -length * 0.6), at + QPointF(lean, -length));
            const QColor c = mix(grass.darker(150), lit(grass, light).lighter(135), look.unit());
            // A leftover flower brush would otherwise fill the area under the curve.
            p.setBrush(Qt::NoBrush);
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

} // namespace Orvella::SampleMaker
