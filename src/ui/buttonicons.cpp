#include "ui/buttonicons.h"

#include "ui/commandpictograms.h"
#include "ui/commandtable.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStandardPaths>

namespace Orvella {

namespace {

constexpr int IconSize = 32;

// A small photograph: sky, hill and sun, the subject of every effect pictogram.
void drawPhoto(QPainter &p, const QRectF &r)
{
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0, QColor(110, 160, 220));
    sky.setColorAt(1, QColor(200, 225, 245));
    p.fillRect(r, sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 210, 60));
    p.drawEllipse(QPointF(r.left() + r.width() * 0.72, r.top() + r.height() * 0.3),
        r.width() * 0.11, r.width() * 0.11);
    QPainterPath hill;
    hill.moveTo(r.bottomLeft());
    hill.cubicTo(QPointF(r.left() + r.width() * 0.3, r.top() + r.height() * 0.45),
        QPointF(r.left() + r.width() * 0.6, r.top() + r.height() * 0.7), r.bottomRight());
    p.setBrush(QColor(70, 140, 70));
    p.drawPath(hill);
}

void drawEffect(QPainter &p, int image, const QRectF &r)
{
    switch (image) {
    case 9: // buttonizer: a light bevel top left, a dark one bottom right
    case 18:
        drawPhoto(p, r);
        p.setPen(QPen(QColor(255, 255, 255, 220), 3));
        p.drawPolyline(QPolygonF({ r.bottomLeft() + QPointF(1.5, -1.5),
            r.topLeft() + QPointF(1.5, 1.5), r.topRight() + QPointF(-1.5, 1.5) }));
        p.setPen(QPen(QColor(0, 0, 0, 160), 3));
        p.drawPolyline(QPolygonF({ r.topRight() + QPointF(-1.5, 1.5),
            r.bottomRight() + QPointF(-1.5, -1.5), r.bottomLeft() + QPointF(1.5, -1.5) }));
        break;
    case 10: // picture frame: a gilt moulding
        p.fillRect(r, QColor(176, 128, 40));
        p.setPen(QPen(QColor(236, 200, 110), 1));
        p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
        drawPhoto(p, r.adjusted(6, 6, -6, -6));
        break;
    case 11: // coloured border
    case 20:
        p.fillRect(r, QColor(90, 27, 20));
        drawPhoto(p, r.adjusted(4, 4, -4, -4));
        break;
    case 12: // patterned border: the photograph fades into a texture
    case 19:
        for (int y = 0; y < int(r.height()); y += 4)
            for (int x = 0; x < int(r.width()); x += 4)
                p.fillRect(QRectF(r.left() + x, r.top() + y, 4, 4),
                    ((x + y) / 4) % 2 ? QColor(150, 120, 90) : QColor(200, 175, 140));
        drawPhoto(p, r.adjusted(6, 6, -6, -6));
        break;
    case 13: // sepia
    case 21: {
        QLinearGradient tone(r.topLeft(), r.bottomRight());
        tone.setColorAt(0, QColor(235, 205, 160));
        tone.setColorAt(1, QColor(120, 80, 40));
        p.fillRect(r, tone);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(90, 55, 25));
        p.drawEllipse(r.center(), r.width() * 0.18, r.width() * 0.18);
        break;
    }
    case 15: // thumbnail size: a large and a small picture
        drawPhoto(p, r.adjusted(0, 0, -10, -10));
        p.setPen(QPen(Qt::white, 1));
        drawPhoto(p, QRectF(r.right() - 14, r.bottom() - 14, 14, 14));
        p.drawRect(QRectF(r.right() - 14, r.bottom() - 14, 14, 14));
        break;
    case 16: // output location: a picture going into a folder
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 180, 60));
        p.drawRoundedRect(r.adjusted(0, 8, 0, 0), 2, 2);
        drawPhoto(p, QRectF(r.left() + 6, r.top(), r.width() - 12, r.height() * 0.55));
        break;
    case 17: { // JPEG quality: a picture with a quality bar
        drawPhoto(p, r.adjusted(0, 0, 0, -8));
        p.fillRect(QRectF(r.left(), r.bottom() - 6, r.width(), 6), QColor(80, 80, 80));
        p.fillRect(QRectF(r.left(), r.bottom() - 6, r.width() * 0.7, 6), QColor(60, 170, 80));
        break;
    }
    case 23: { // album settings: a page of thumbnails
        p.fillRect(r, Qt::white);
        p.setPen(QColor(120, 120, 120));
        p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 2; ++col)
                drawPhoto(p, QRectF(r.left() + 4 + col * 12, r.top() + 4 + row * 12, 9, 9));
        break;
    }
    default:
        if (!drawCommandPictogram(p, image, r))
            drawPhoto(p, r);
        break;
    }
}

// The effect settings buttons carry a small slider over their effect's pictogram.
bool hasSlider(int image)
{
    return (image >= 18 && image <= 21) || image == 23;
}

QPixmap drawnPixmap(int image, qreal density)
{
    // Drawn at the screen's pixel density, so the lines stay crisp.
    QPixmap pixmap(QSize(IconSize, IconSize) * density);
    pixmap.setDevicePixelRatio(density);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area(2, 2, IconSize - 4, IconSize - 4);
    p.setClipRect(area);
    drawEffect(p, image, area);
    p.setClipping(false);
    if (hasSlider(image)) {
        p.setPen(QPen(QColor(40, 40, 40), 2));
        p.drawLine(QPointF(4, IconSize - 5), QPointF(IconSize - 4, IconSize - 5));
        p.setBrush(QColor(245, 245, 245));
        p.drawRect(QRectF(IconSize / 2.0 - 3, IconSize - 10, 6, 9));
    }
    p.end();
    return pixmap;
}

QIcon drawnIcon(int image)
{
    QIcon icon;
    for (const qreal density : { 1.0, 1.5, 2.0, 3.0 })
        icon.addPixmap(drawnPixmap(image, density));
    return icon;
}

} // namespace

void prepareIconTheme()
{
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString &dir : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
             QStringLiteral("icons"), QStandardPaths::LocateDirectory)) {
        if (!paths.contains(dir))
            paths << dir;
    }
    QIcon::setThemeSearchPaths(paths);
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
}

QIcon buttonIcon(int image)
{
    const QString name = themeIconName(image);
    if (name.isEmpty() || !QIcon::hasThemeIcon(name))
        return drawnIcon(image);
    // The theme's picture where it has one at least as large as the button
    // needs; for denser screens than its pictures serve, the drawn one.
    const QIcon themed = QIcon::fromTheme(name);
    int largest = 0;
    for (const QSize &size : themed.availableSizes())
        largest = std::max(largest, size.width());
    QIcon icon;
    for (const qreal density : { 1.0, 1.5, 2.0, 3.0 }) {
        if (largest >= IconSize * density)
            icon.addPixmap(themed.pixmap(QSize(IconSize, IconSize), density));
        else
            icon.addPixmap(drawnPixmap(image, density));
    }
    return icon;
}

} // namespace Orvella
