#include "imaging/decodedimage.h"

#include "imaging/colourprofile.h"

#include <QPainter>

namespace Orvella {

QImage opaqueEightBit(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return image.format() == PixelFormat ? image : image.convertToFormat(PixelFormat);
    QImage result(image.size(), PixelFormat);
    result.fill(Qt::white);
    QPainter painter(&result);
    painter.drawImage(0, 0, image);
    return result;
}

Picture finishedPicture(
    QImage image, QSize fullSize, const QByteArray &iccProfile, const DrawSizeRule &drawSize)
{
    // Reduced first, in the decoder's own format: converting a whole
    // photograph's pixels would cost more than decoding them.
    if (drawSize) {
        const QSize drawn = drawSize(fullSize).boundedTo(fullSize);
        if (drawn.isValid() && drawn.width() < image.width() && drawn.height() < image.height())
            image = image.scaled(drawn, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    image = opaqueEightBit(image);
    convertToSrgb(image, iccProfile);
    return Picture(image, fullSize);
}

} // namespace Orvella
