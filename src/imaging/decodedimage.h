#pragma once

#include "imaging/jpegdecoder.h"
#include "imaging/picture.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace Orvella {

// The steps every decoder of the further formats ends with, once its image
// is upright: reduced to the size it will be drawn at (area averaging, the
// filter drawing uses, so the drawn thumbnail is the same), transparency
// onto white, down to eight bits a channel (rounded), then converted from
// its colour profile to sRGB (after the reduction, where it costs little). `fullSize` is the
// image's upright size in the file; `image` may be smaller (a thumbnail the file carries).
Picture finishedPicture(
    QImage image, QSize fullSize, const QByteArray &iccProfile, const DrawSizeRule &drawSize);

// The image on white where it is transparent, in PixelFormat; channels of
// 16 bits are rounded to the nearest of 8.
QImage opaqueEightBit(const QImage &image);

} // namespace Orvella
