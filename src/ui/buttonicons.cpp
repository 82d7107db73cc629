#include "ui/buttonicons.h"

#include "ui/commandpictograms.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStandardPaths>

#include <iterator>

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

// The effects' pictograms, each on the small photograph; an effect's settings
// button shows its effect's with a slider over it.
void drawButtonizerPictogram(QPainter &p, const QRectF &r)
{
    // A light bevel top left, a dark one bottom right.
    drawPhoto(p, r);
    p.setPen(QPen(QColor(255, 255, 255, 220), 3));
    p.drawPolyline(QPolygonF({ r.bottomLeft() + QPointF(1.5, -1.5), r.topLeft() + QPointF(1.5, 1.5),
        r.topRight() + QPointF(-1.5, 1.5) }));
    p.setPen(QPen(QColor(0, 0, 0, 160), 3));
    p.drawPolyline(QPolygonF({ r.topRight() + QPointF(-1.5, 1.5),
        r.bottomRight() + QPointF(-1.5, -1.5), r.bottomLeft() + QPointF(1.5, -1.5) }));
}

void drawFramePictogram(QPainter &p, const QRectF &r)
{
    // A gilt moulding.
    p.fillRect(r, QColor(176, 128, 40));
    p.setPen(QPen(QColor(236, 200, 110), 1));
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    drawPhoto(p, r.adjusted(6, 6, -6, -6));
}

void drawColouredBorderPictogram(QPainter &p, const QRectF &r)
{
    p.fillRect(r, QColor(90, 27, 20));
    drawPhoto(p, r.adjusted(4, 4, -4, -4));
}

void drawPatternedBorderPictogram(QPainter &p, const QRectF &r)
{
    // The photograph fades into a texture.
    for (int y = 0; y < int(r.height()); y += 4)
        for (int x = 0; x < int(r.width()); x += 4)
            p.fillRect(QRectF(r.left() + x, r.top() + y, 4, 4),
                ((x + y) / 4) % 2 ? QColor(150, 120, 90) : QColor(200, 175, 140));
    drawPhoto(p, r.adjusted(6, 6, -6, -6));
}

void drawSepiaPictogram(QPainter &p, const QRectF &r)
{
    QLinearGradient tone(r.topLeft(), r.bottomRight());
    tone.setColorAt(0, QColor(235, 205, 160));
    tone.setColorAt(1, QColor(120, 80, 40));
    p.fillRect(r, tone);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 55, 25));
    p.drawEllipse(r.center(), r.width() * 0.18, r.width() * 0.18);
}

void drawThumbnailSizePictogram(QPainter &p, const QRectF &r)
{
    // A large and a small picture.
    drawPhoto(p, r.adjusted(0, 0, -10, -10));
    p.setPen(QPen(Qt::white, 1));
    drawPhoto(p, QRectF(r.right() - 14, r.bottom() - 14, 14, 14));
    p.drawRect(QRectF(r.right() - 14, r.bottom() - 14, 14, 14));
}

void drawOutputPictogram(QPainter &p, const QRectF &r)
{
    // A picture going into a folder.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 180, 60));
    p.drawRoundedRect(r.adjusted(0, 8, 0, 0), 2, 2);
    drawPhoto(p, QRectF(r.left() + 6, r.top(), r.width() - 12, r.height() * 0.55));
}

void drawJpegPictogram(QPainter &p, const QRectF &r)
{
    // A picture with a quality bar.
    drawPhoto(p, r.adjusted(0, 0, 0, -8));
    p.fillRect(QRectF(r.left(), r.bottom() - 6, r.width(), 6), QColor(80, 80, 80));
    p.fillRect(QRectF(r.left(), r.bottom() - 6, r.width() * 0.7, 6), QColor(60, 170, 80));
}

void drawAlbumPagePictogram(QPainter &p, const QRectF &r)
{
    // A page of thumbnails.
    p.fillRect(r, Qt::white);
    p.setPen(QColor(120, 120, 120));
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col)
            drawPhoto(p, QRectF(r.left() + 4 + col * 12, r.top() + 4 + row * 12, 9, 9));
}

// What each button picture is: the program's own drawing, the icon theme's
// picture that may stand for it, and whether a slider marks it as settings.
struct PictureDrawing
{
    ButtonPicture picture;
    void (*draw)(QPainter &p, const QRectF &r);
    const char *themeIcon = nullptr; // null where only the program's own fits
    bool slider = false;
};

constexpr PictureDrawing pictureDrawings[] = {
    { ButtonPicture::Open, drawOpenPictogram, "document-open" },
    { ButtonPicture::Save, drawSavePictogram, "document-save" },
    { ButtonPicture::Copy, drawCopyPictogram, "edit-copy" },
    { ButtonPicture::Paste, drawPastePictogram, "edit-paste" },
    { ButtonPicture::Print, drawPrintPictogram, "document-print" },
    { ButtonPicture::MakeThumbnail, drawMakeThumbnailPictogram, "system-run" },
    { ButtonPicture::ProcessFolder, drawProcessFolderPictogram, "folder-pictures" },
    { ButtonPicture::Stop, drawStopPictogram, "process-stop" },
    { ButtonPicture::Buttonizer, drawButtonizerPictogram },
    { ButtonPicture::Frame, drawFramePictogram },
    { ButtonPicture::ColouredBorder, drawColouredBorderPictogram },
    { ButtonPicture::PatternedBorder, drawPatternedBorderPictogram },
    { ButtonPicture::Sepia, drawSepiaPictogram },
    { ButtonPicture::FrameBrowser, drawFrameBrowserPictogram, "view-list" },
    { ButtonPicture::ThumbnailSettings, drawThumbnailSizePictogram },
    { ButtonPicture::OutputSettings, drawOutputPictogram },
    { ButtonPicture::JpegSettings, drawJpegPictogram },
    { ButtonPicture::ButtonizerSettings, drawButtonizerPictogram, nullptr, true },
    { ButtonPicture::PatternSettings, drawPatternedBorderPictogram, nullptr, true },
    { ButtonPicture::ColouredBorderSettings, drawColouredBorderPictogram, nullptr, true },
    { ButtonPicture::SepiaSettings, drawSepiaPictogram, nullptr, true },
    { ButtonPicture::Album, drawAlbumPictogram, "text-html" },
    { ButtonPicture::AlbumSettings, drawAlbumPagePictogram, nullptr, true },
};

// Every picture is drawn, by the entry at its place: a picture added to the
// enumeration without a drawing does not build.
constexpr bool onePictureDrawingEachInOrder()
{
    if (std::size(pictureDrawings) != std::size_t(ButtonPicture::Count) - 1)
        return false;
    for (std::size_t i = 0; i < std::size(pictureDrawings); ++i) {
        // (Whether each names a drawing is no constant under the sanitizers:
        // every row names one by hand.)
        if (pictureDrawings[i].picture != ButtonPicture(i + 1))
            return false;
    }
    return true;
}
static_assert(onePictureDrawingEachInOrder(), "one drawing per button picture, in enum order");

QPixmap drawnPixmap(const PictureDrawing &drawing, qreal density)
{
    // Drawn at the screen's pixel density, so the lines stay crisp.
    QPixmap pixmap(QSize(IconSize, IconSize) * density);
    pixmap.setDevicePixelRatio(density);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area(2, 2, IconSize - 4, IconSize - 4);
    p.setClipRect(area);
    drawing.draw(p, area);
    p.setClipping(false);
    if (drawing.slider) {
        p.setPen(QPen(QColor(40, 40, 40), 2));
        p.drawLine(QPointF(4, IconSize - 5), QPointF(IconSize - 4, IconSize - 5));
        p.setBrush(QColor(245, 245, 245));
        p.drawRect(QRectF(IconSize / 2.0 - 3, IconSize - 10, 6, 9));
    }
    p.end();
    return pixmap;
}

QIcon drawnIcon(const PictureDrawing &drawing)
{
    QIcon icon;
    for (const qreal density : { 1.0, 1.5, 2.0, 3.0 })
        icon.addPixmap(drawnPixmap(drawing, density));
    return icon;
}

void drawAddedEffectPictogram(QPainter &p, const QRectF &r)
{
    drawPhoto(p, r);
    p.setPen(QPen(QColor(255, 255, 255), 2));
    const QPointF spark(r.left() + r.width() * 0.28, r.top() + r.height() * 0.3);
    p.drawLine(spark - QPointF(5, 0), spark + QPointF(5, 0));
    p.drawLine(spark - QPointF(0, 5), spark + QPointF(0, 5));
}

} // namespace

QIcon addedEffectIcon()
{
    return drawnIcon({ ButtonPicture::None, drawAddedEffectPictogram });
}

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

QIcon buttonIcon(ButtonPicture picture)
{
    const int index = int(picture) - 1;
    if (index < 0 || index >= int(std::size(pictureDrawings)))
        return {};
    const PictureDrawing &drawing = pictureDrawings[index];
    const QString name = QLatin1String(drawing.themeIcon);
    if (name.isEmpty() || !QIcon::hasThemeIcon(name))
        return drawnIcon(drawing);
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
            icon.addPixmap(drawnPixmap(drawing, density));
    }
    return icon;
}

} // namespace Orvella
