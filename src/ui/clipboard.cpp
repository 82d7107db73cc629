#include "ui/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>

namespace Orvella {

void copyPicture(const QImage &picture)
{
    QGuiApplication::clipboard()->setImage(picture);
}

std::optional<QImage> pastedPicture()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *data = clipboard->mimeData();
    if (!data || !data->hasImage())
        return std::nullopt;
    QImage image = clipboard->image();
    if (image.isNull())
        return std::nullopt;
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
