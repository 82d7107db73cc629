/*
 * Draws the pictograms with plain QPainter calls, building them from three shared helpers for a
 * sheet, a folder and a small picture. Positions come mostly from fractions of the rectangle,
 * while pen widths and small margins are fixed numbers in the painter's units. Shapes are painted
 * back to front, so the order of the calls decides what covers what. The painter's pen and brush
 * are left as last set, neither saved nor restored, so code that draws afterwards has to set its
 * own.
 */
#include "ui/commandpictograms.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace Orvella {

namespace {

const QColor ink(60, 64, 72);
const QColor paper(250, 250, 248);
const QColor folderYellow(232, 184, 72);

void sheet(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(ink, 1.5));
    p.setBrush(paper);
    p.drawRect(r);
    p.setPen(QPen(QColor(150, 155, 165), 1.2));
    // The first line stands 5 below the top edge, the others 4 apart, and none comes within 3 of
    // the bottom. A sheet 19.6 high gets lines at 5, 9 and 13, one 11.2 high only the line at 5.
    for (qreal y = r.top() + 5; y < r.bottom() - 3; y += 4)
        p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
}

void folder(QPainter &p, const QRectF &r)
{
    QPainterPath shape;
    // The tab takes the left two fifths of the width and slopes down by 4 to the body's top edge
    // at the middle; closeSubpath draws the left side back up to the start.
    shape.moveTo(r.left(), r.top() + 3);
    shape.lineTo(r.left() + r.width() * 0.4, r.top() + 3);
    shape.lineTo(r.left() + r.width() * 0.5, r.top() + 7);
    shape.lineTo(r.right(), r.top() + 7);
    shape.lineTo(r.right(), r.bottom());
    shape.lineTo(r.left(), r.bottom());
    shape.closeSubpath();
    p.setPen(QPen(ink, 1.5));
    p.setBrush(folderYellow);
    p.drawPath(shape);
}

void photo(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(ink, 1.2));
    p.setBrush(QColor(140, 185, 230));
    p.drawRect(r);
    QPainterPath hill;
    hill.moveTo(r.bottomLeft());
    // A quadratic curve rises only half way to its control point: with that 70% of the height
    // above the bottom, the hilltop stands at 35%.
    hill.quadTo(QPointF(r.center().x(), r.top() + r.height() * 0.3), r.bottomRight());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 140, 70));
    p.drawPath(hill);
}

} // namespace

// Open: a folder with a picture coming out
void drawOpenPictogram(QPainter &p, const QRectF &r)
{
    const qreal w = r.width();
    const qreal h = r.height();
    folder(p, r.adjusted(0, h * 0.25, 0, 0));
    photo(p, QRectF(r.left() + w * 0.3, r.top(), w * 0.5, h * 0.45));
}

// Save: a disk
void drawSavePictogram(QPainter &p, const QRectF &r)
{
    const qreal w = r.width();
    const qreal h = r.height();
    p.setPen(QPen(ink, 1.5));
    p.setBrush(QColor(70, 110, 170));
    // The inset of 1 leaves room for the outer half of the 1.5 outline, 0.75, which would
    // otherwise cross the edge of the rectangle.
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 3, 3);
    p.setBrush(paper);
    p.drawRect(QRectF(r.left() + w * 0.2, r.top() + 1, w * 0.6, h * 0.35));
    p.setBrush(QColor(200, 205, 215));
    p.drawRect(QRectF(r.left() + w * 0.25, r.top() + h * 0.6, w * 0.5, h * 0.38));
}

// Copy: two sheets
void drawCopyPictogram(QPainter &p, const QRectF &r)
{
    const qreal w = r.width();
    const qreal h = r.height();
    sheet(p, QRectF(r.left() + 1, r.top() + 1, w * 0.6, h * 0.7));
    sheet(p, QRectF(r.left() + w * 0.38, r.top() + h * 0.28, w * 0.6, h * 0.7));
}

// Paste: a sheet on a clipboard
void drawPastePictogram(QPainter &p, const QRectF &r)
{
    const qreal w = r.width();
    const qreal h = r.height();
    p.setPen(QPen(ink, 1.5));
    p.setBrush(QColor(190, 140, 80));
    p.drawRoundedRect(QRectF(r.left() + 1, r.top() + 3, w * 0.7, h - 4), 2, 2);
    p.setBrush(QColor(160, 165, 175));
    p.drawRect(QRectF(r.left() + w * 0.2, r.top() + 1, w * 0.3, h * 0.14));
    sheet(p, QRectF(r.left() + w * 0.4, r.top() + h * 0.35, w * 0.58, h * 0.63));
}

// Print: a printer with a sheet
void drawPrintPictogram(QPainter &p, const QRectF &r)
{
    const qreal w = r.width();
    const qreal h = r.height();
    sheet(p, QRectF(r.left() + w * 0.25, r.top() + 1, w * 0.5, h * 0.4));
    p.setPen(QPen(ink, 1.5));
    p.setBrush(QColor(170, 175, 185));
    p.drawRoundedRect(QRectF(r.left() + 1, r.top() + h * 0.38, w - 2, h * 0.4), 3, 3);
    p.setBrush(paper);
    p.drawRect(QRectF(r.left() + w * 0.25, r.top() + h * 0.65, w * 0.5, h * 0.33));
}

// Make the thumbnail: a picture with a spark
void drawMakeThumbnailPictogram(QPainter &p, const QRectF &r)
{
    const qreal w = r.width();
    const qreal h = r.height();
    photo(p, r.adjusted(0, h * 0.2, -w * 0.2, 0));
    QPainterPath star;
    const QPointF c(r.right() - w * 0.2, r.top() + h * 0.22);
    for (int i = 0; i < 8; ++i) {
        // Even corners are the star's long points and odd ones the notches between, an eighth of a
        // turn apart. Sine for x and minus cosine for y start at the top and go clockwise, as y
        // grows downwards.
        const qreal radius = i % 2 ? w * 0.08 : w * 0.22;
        const QPointF point
            = c + QPointF(radius * std::sin(i * M_PI / 4), -radius * std::cos(i * M_PI / 4));
        i == 0 ? star.moveTo(point) : star.lineTo(point);
    }
    star.closeSubpath();
    p.setPen(QPen(QColor(150, 110, 0), 1));
    p.setBrush(QColor(255, 210, 40));
    p.drawPath(star);
}

// The whole folder: a folder of pictures
void drawProcessFolderPictogram(QPainter &p, const QRectF &r)
{
    const qreal w = r.width();
    const qreal h = r.height();
    folder(p, r.adjusted(0, h * 0.1, 0, 0));
    photo(p, QRectF(r.left() + w * 0.15, r.top() + h * 0.45, w * 0.3, h * 0.35));
    photo(p, QRectF(r.left() + w * 0.55, r.top() + h * 0.45, w * 0.3, h * 0.35));
}

// Stop: a red octagon with a bar
void drawStopPictogram(QPainter &p, const QRectF &r)
{
    const qreal w = r.width();
    const qreal h = r.height();
    QPolygonF octagon;
    for (int i = 0; i < 8; ++i) {
        // The half step puts the corners at 22.5, 67.5 degrees and so on, which turns flat sides
        // to the top, bottom, left and right; without it the octagon would stand on a corner.
        const qreal angle = (i + 0.5) * M_PI / 4;
        octagon << r.center() + QPointF(w * 0.48 * std::cos(angle), h * 0.48 * std::sin(angle));
    }
    p.setPen(QPen(QColor(120, 20, 20), 1.5));
    p.setBrush(QColor(210, 45, 40));
    p.drawPolygon(octagon);
    p.fillRect(QRectF(r.left() + w * 0.25, r.center().y() - h * 0.08, w * 0.5, h * 0.16), paper);
}

// The frame browser: a column of framed pictures
void drawFrameBrowserPictogram(QPainter &p, const QRectF &r)
{
    const qreal w = r.width();
    const qreal h = r.height();
    for (int i = 0; i < 3; ++i) {
        const QRectF slot(r.left() + 2, r.top() + i * h / 3 + 1, w - 4, h / 3 - 2);
        p.fillRect(slot, QColor(176, 128, 40));
        photo(p, slot.adjusted(3, 2, -3, -2));
    }
}

// The album: a page of pictures with a globe
void drawAlbumPictogram(QPainter &p, const QRectF &r)
{
    const qreal w = r.width();
    const qreal h = r.height();
    p.setPen(QPen(ink, 1.5));
    p.setBrush(paper);
    p.drawRect(r.adjusted(1, 1, -w * 0.15, -1));
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col)
            photo(p,
                QRectF(r.left() + 4 + col * w * 0.33, r.top() + 4 + row * h * 0.3, w * 0.26,
                    h * 0.22));
    // The globe comes last and covers a corner of the lower right picture.
    p.setPen(QPen(QColor(30, 90, 160), 1.5));
    p.setBrush(QColor(120, 180, 230));
    p.drawEllipse(QPointF(r.right() - w * 0.22, r.bottom() - h * 0.22), w * 0.2, h * 0.2);
}

} // namespace Orvella
