#pragma once

#include "common/result.h"
#include "imaging/picture.h"
#include "imaging/pixelpool.h"

#include <QByteArray>
#include <QSize>

#include <functional>

namespace Orvella {

// Tells a decoder how large a picture will be drawn, given its full upright
// size, so that it may decode at a smaller scale that still covers that size.
using DrawSizeRule = std::function<QSize(QSize fullSize)>;

bool looksLikeJpeg(const QByteArray &data);

// Decodes a JPEG file's bytes (baseline, progressive, greyscale, CMYK) into an
// upright picture: the EXIF orientation is applied. With a draw-size rule the
// image is decoded at the smallest DCT scale whose pixels still cover the
// drawn size; the picture keeps its full size either way. The pixels come
// from the pool when one is given.
Result<Picture> decodeJpeg(
    const QByteArray &data, const DrawSizeRule &drawSize = {}, PixelPool *pool = nullptr);

} // namespace Orvella
