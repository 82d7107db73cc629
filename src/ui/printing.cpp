/*
 * Prints one picture centred on a single page at its screen size. Lengths are worked out in twips,
 * 1/1440 inch, and turned into device pixels only at the end, so the layout does not depend on the
 * printer's resolution. Failures come back as an Error with text for the user; nothing is shown
 * here.
 */
#include "ui/printing.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>

#include <optional>

namespace Orvella {

namespace {

constexpr double twipsPerInch = 1440.0;

} // namespace

double twipsPerPixel(const QScreen *screen)
{
    // No screen, or one that reports zero or less, counts as 96 dots to the inch, which also keeps
    // the division from failing.
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    return twipsPerInch / (dpi > 0 ? dpi : 96.0);
}

QPointF printPosition(QSizeF page, QSize picture, double twipsPerPixel)
{
    // On a page 11906 twips wide, a picture of 640 pixels at 15 twips takes 9600, leaving (11906 -
    // 9600) / 2 = 1153 on the left. A picture larger than the page gets a negative position and
    // overhangs both sides equally.
    return { (page.width() - twipsPerPixel * picture.width()) / 2,
        (page.height() - twipsPerPixel * picture.height()) / 2 };
}

Result<void> printPicture(const QImage &picture, double twipsPerPixel, const QString &pdfFile)
{
    if (picture.isNull())
        return Error::message(QStringLiteral("There is no picture to print."));

    // Optional because the two branches build it differently, and the first may return before
    // there is a printer to build.
    std::optional<QPrinter> printer;
    if (pdfFile.isEmpty()) {
        const QPrinterInfo chosen = QPrinterInfo::defaultPrinter();
        if (chosen.isNull()) {
            if (QPrinterInfo::availablePrinters().isEmpty()) {
                return Error::message(QStringLiteral(
                    "The picture cannot be printed: no printer is installed.\r"
                    "Add a printer in your desktop's printer settings, then print again."));
            }
            return Error::message(QStringLiteral(
                "The picture cannot be printed: no printer is set as the default.\r"
                "Choose a default printer in your desktop's printer settings, then print "
                "again."));
        }
        printer.emplace(chosen, QPrinter::HighResolution);
    } else {
        printer.emplace(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdfFile);
        printer->setPageSize(QPageSize(QPageSize::A4));
    }
    printer->setDocName(QStringLiteral("Orvella"));
    // Positions count from the paper's corner, not from the printable area.
    printer->setFullPage(true);

    const QRectF paper = printer->pageLayout().fullRect(QPageLayout::Inch);
    const QSizeF page(paper.width() * twipsPerInch, paper.height() * twipsPerInch);
    const QPointF at = printPosition(page, picture.size(), twipsPerPixel);
    // At 600 dots to the inch this is 600 / 1440, so a screen pixel of 15 twips covers 6.25 device
    // pixels.
    const double devicePerTwip = printer->resolution() / twipsPerInch;
    const QRectF target(at * devicePerTwip,
        QSizeF(picture.width(), picture.height()) * twipsPerPixel * devicePerTwip);

    QPainter painter;
    if (!painter.begin(&*printer)) {
        return Error::message(QStringLiteral("The picture cannot be printed: the printer \"%1\" "
                                             "could not be started.")
                                  .arg(pdfFile.isEmpty() ? printer->printerName() : pdfFile));
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture);
    // An error may show only once the page is finished, so success waits for both tests.
    if (!painter.end() || printer->printerState() == QPrinter::Error) {
        return Error::message(QStringLiteral("The picture could not be printed: the printer \"%1\" "
                                             "reported an error.")
                                  .arg(pdfFile.isEmpty() ? printer->printerName() : pdfFile));
    }
    return {};
}

} // namespace Orvella
