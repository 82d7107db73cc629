/*
 * Draws trees from overlapping filled shapes, where later ones cover earlier ones. The conifer is
 * fixed by its arguments, while the broad-leaved tree scatters clusters with rng, sorts them by
 * light and hands each to the cluster painter, which takes further random numbers from the same
 * rng. Heights are subtracted from base.y() because y grows downwards.
 */
#include "trees.h"

#include "daylight.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Orvella::SampleMaker {

void paintConifer(QPainter &p, QPointF base, double height, const QColor &colour, double sunSide)
{
    const double width = height * 0.36;
    p.setBrush(QColor(74, 54, 38));
    p.drawRect(
        QRectF(base.x() - width * 0.05, base.y() - height * 0.14, width * 0.1, height * 0.14));
    const int tiers = 4;
    for (int t = 0; t < tiers; ++t) {
        const double fraction = double(t) / tiers;
        // Tiers go from the bottom up and overlap: at height 100 the first spans 10 to 56.5 above
        // base and the last 56.5 to 100, each covering the tip of the one before.
        const double bottom = base.y() - height * (0.1 + 0.62 * fraction);
        const double top = base.y() - height * (0.42 + 0.58 * (t + 1) / tiers);
        const double half = width / 2 * (1 - 0.65 * fraction);
        QPainterPath tier;
        tier.moveTo(base.x() - half, bottom);
        tier.quadTo(base.x() - half * 0.35, bottom - (bottom - top) * 0.3, base.x(), top);
        tier.quadTo(base.x() + half * 0.35, bottom - (bottom - top) * 0.3, base.x() + half, bottom);
        tier.quadTo(base.x(), bottom - height * 0.04, base.x() - half, bottom);
        // The sign of sunSide swaps the gradient's ends, so the lighter stop falls on the sun's
        // side; its size stretches the ramp, and 0 would leave it no length.
        QLinearGradient shade(base.x() - half * sunSide, 0, base.x() + half * sunSide, 0);
        shade.setColorAt(0, colour.darker(150));
        shade.setColorAt(1, colour.lighter(125));
        p.setBrush(shade);
        p.drawPath(tier);
    }
}

void paintLeafCluster(QPainter &p, Rng &rng, QPointF centre, double radius, double light,
    const QColor &leaf, QPointF towardsSun)
{
    QRadialGradient g(centre + towardsSun * radius * 0.45, radius * 1.5);
    g.setColorAt(0.0, mix(leaf.darker(125), leaf.lighter(145), light));
    g.setColorAt(1.0, leaf.darker(210));
    p.setBrush(g);
    p.drawEllipse(centre, radius * 0.9, radius * 0.82);
    const QTransform outer = p.transform();
    for (int k = 0; k < 11; ++k) {
        const double angle = rng.range(0, 2 * Pi);
        // The square root spreads dabs evenly over the disc, where plain unit() would crowd them
        // at the centre.
        const double distance = std::sqrt(rng.unit()) * 1.05;
        const QPointF offset(std::cos(angle) * distance, std::sin(angle) * distance);
        const double here
            = std::clamp(light + 0.45 * (offset.x() * towardsSun.x() + offset.y() * towardsSun.y())
                    + rng.range(-0.2, 0.2),
                0.0, 1.0);
        p.setBrush(withAlpha(mix(leaf.darker(190), leaf.lighter(160), here), 0.8));
        const QPointF at = centre + offset * radius * 0.85;
        // Each dab starts again from the saved transform; otherwise the moves and turns would pile
        // up. The rotation applies first, about the dab's own centre.
        p.setTransform(QTransform(outer).translate(at.x(), at.y()).rotate(rng.range(0, 180)));
        p.drawEllipse(
            QPointF(0, 0), radius * rng.range(0.14, 0.24), radius * rng.range(0.08, 0.14));
    }
    p.setTransform(outer);
}

void paintRoundTree(QPainter &p, Rng &rng, QPointF base, double height, const QColor &leaf,
    QPointF towardsSun, int clusters)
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
    bark.setColorAt(towardsSun.x() < 0 ? 0 : 1, QColor(120, 94, 70));
    bark.setColorAt(towardsSun.x() < 0 ? 1 : 0, QColor(54, 40, 30));
    p.setBrush(bark);
    p.drawPath(trunk);

    const QPointF crown(base.x(), base.y() - height * 0.62);
    const double rx = height * 0.34;
    const double ry = height * 0.36;
    // This dark mass shows through gaps between clusters and hides the trunk's top, which ends at
    // 0.55 of the height, inside the crown.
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
        const double distance = std::sqrt(rng.unit()) * 0.78;
        const QPointF offset(std::cos(angle) * distance, std::sin(angle) * distance);
        // With a unit towardsSun, a cluster at the limit of 0.78 straight towards the sun gets
        // 0.89 and one opposite gets 0.11.
        const double light
            = 0.5 + 0.5 * (offset.x() * towardsSun.x() + offset.y() * towardsSun.y());
        parts.push_back({ crown + QPointF(offset.x() * rx, offset.y() * ry),
            height * rng.range(0.1, 0.17), light });
    }
    // Darkest clusters go first so that lit ones end up on top; the stable sort keeps equal ones
    // in creation order.
    std::stable_sort(parts.begin(), parts.end(),
        [](const Cluster &a, const Cluster &b) { return a.light < b.light; });
    for (const Cluster &c : parts)
        paintLeafCluster(p, rng, c.centre, c.radius, c.light, leaf, towardsSun);
}

} // namespace Orvella::SampleMaker
