#pragma once

#include "common/result.h"

#include <QImage>
#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QString>

class QScreen;

// The Print command: one page with the working picture at its screen size,
// centred, sent to the default printer without a print dialog. On the
// user-interface thread.
namespace Orvella {

// Printer units per screen pixel: printer units are 1/1440 inch, so a screen
// of 96 pixels to the inch gives 15.
double twipsPerPixel(const QScreen *screen);

// Where the picture's top-left corner goes on a page of `page` printer units:
// the page less the picture, halved, in each direction. The horizontal factor
// serves both directions, as the screen's is the one recorded.
QPointF printPosition(QSizeF page, QSize picture, double twipsPerPixel);

// Prints the picture centred on one page of the default printer; with a
// `pdfFile`, into that PDF file (A4) instead. The error, in the user's words,
// when there is no printer or printing fails.
Result<void> printPicture(
    const QImage &picture, double twipsPerPixel, const QString &pdfFile = QString());

} // namespace Orvella
