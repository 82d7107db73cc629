#pragma once

class QPainter;
class QRectF;

namespace Orvella {

// Pictograms of the tool-bar commands that are no effect, each filling the
// rectangle given, drawn as lines and shapes so they are sharp at any pixel
// density. Used where the icon theme has no picture large enough (the
// pictures' table in buttonicons.cpp says which draws which picture).
void drawOpenPictogram(QPainter &p, const QRectF &r);
void drawSavePictogram(QPainter &p, const QRectF &r);
void drawCopyPictogram(QPainter &p, const QRectF &r);
void drawPastePictogram(QPainter &p, const QRectF &r);
void drawPrintPictogram(QPainter &p, const QRectF &r);
void drawMakeThumbnailPictogram(QPainter &p, const QRectF &r);
void drawProcessFolderPictogram(QPainter &p, const QRectF &r);
void drawStopPictogram(QPainter &p, const QRectF &r);
void drawFrameBrowserPictogram(QPainter &p, const QRectF &r);
void drawAlbumPictogram(QPainter &p, const QRectF &r);

} // namespace Orvella
