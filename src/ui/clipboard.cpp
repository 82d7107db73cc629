#include "ui/clipboard.h"

#include "imaging/picturebuffer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>

namespace Orvella {

void copyPicture(const QImage &picture)
{
    QGuiApplication::clipboard()->setImage(picture);
}

Result<QImage, PasteProblem> pastedPicture()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *data = clipboard->mimeData();
    if (!data || !data->hasImage())
        return PasteProblem::NoImage;
    QImage image = clipboard->image();
    // A picture on offer that cannot be read is one beyond Qt's reading
    // limit; one that can may still be beyond what a working picture holds.
    if (image.isNull() || qint64(image.width()) * image.height() > PictureBuffer::MaxPixels)
        return PasteProblem::TooLarge;
    image.setDevicePixelRatio(1); // its own size in pixels, whatever screen it came from
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, image);
    return opaque;
}

} // namespace Orvella
