/*
 * Paints one house from back to front: later shapes cover parts of earlier ones, so the order of
 * the calls decides what hides what. Lengths are multiples of size, and y grows downwards, so
 * heights are subtracted. The filled shapes are outlined with whatever pen the painter holds on
 * entry, so a caller wanting none sets Qt::NoPen first. The painter's brush is left changed.
 */
#include "house.h"

#include "daylight.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QPolygonF>

namespace Orvella::SampleMaker {

void paintHouse(QPainter &p, QPointF base, double size, const QColor &wall, const QColor &roof,
    const QColor &light)
{
    // At size 100 the gable is 100 wide, its walls 72 high and its apex 122 above base; the far
    // corner lies 140 right of b and 10 higher.
    const double gw = size; // gable width
    const double wh = size * 0.72; // wall height
    const double rise = size * 0.5; // roof rise
    const double depth = size * 1.4;
    const double dy = size * 0.1; // the long side climbs a little as it recedes
    const double o = size * 0.08; // eaves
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
    // Drawn before the roof so that the roof hides its foot: the base sits 0.12 of size below the
    // ridge, and the chimney is 0.38 high.
    p.setBrush(QColor(150, 84, 64).darker(110));
    p.drawRect(QRectF(chimneyBase.x(), chimneyBase.y() - size * 0.38, size * 0.14, size * 0.38));
    p.setBrush(QColor(60, 50, 48));
    p.drawRect(QRectF(
        chimneyBase.x() - size * 0.02, chimneyBase.y() - size * 0.4, size * 0.18, size * 0.05));

    QLinearGradient roofShade(0, apex.y(), 0, c.y());
    roofShade.setColorAt(0, lit(roof, light).lighter(112));
    roofShade.setColorAt(1, lit(roof, light).darker(115));
    p.setBrush(roofShade);
    // The lower edge hangs 0.9 of o below the wall top, 7.2 at size 100, and so covers the top of
    // the side wall.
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
    // Takes four corners in order round the pane, so that 0 and 2 are opposite and their midpoint
    // is the centre, even on a slanted wall. The glass is the pane shrunk to 80 percent about that
    // centre.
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
        // Without this the door and the next window would be outlined in the frame colour.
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
        // The windows span 0.14 to 0.30, 0.44 to 0.60 and 0.74 to 0.90 of the wall's length.
        const double t0 = 0.14 + i * 0.3;
        const double t1 = t0 + 0.16;
        // Maps a fraction along the wall and a fraction of its height to a point: (0, 0) is b and
        // (1, 1) is backTop.
        const auto onWall = [&](double t, double up) {
            return QPointF(b.x() + depth * t, b.y() - dy * t - wh * up);
        };
        window(QPolygonF { onWall(t0, 0.75), onWall(t1, 0.75), onWall(t1, 0.3), onWall(t0, 0.3) });
    }
}

} // namespace Orvella::SampleMaker
