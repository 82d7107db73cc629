#pragma once

#include "common/memorybudget.h"
#include "common/result.h"
#include "imaging/imagelimits.h"
#include "imaging/picture.h"
#include "imaging/pixelpool.h"

#include <QByteArray>
#include <QSize>

#include <functional>

namespace Orvella {

// Tells a decoder how large a picture will be drawn, given its full upright
// size, so that it may decode at a smaller scale that still covers that size.
using DrawSizeRule = std::function<QSize(QSize fullSize)>;

// Decodes a JPEG file's bytes (baseline, progressive, greyscale, CMYK) into an
// upright picture: the EXIF orientation is applied. With a draw-size rule the
// image is decoded at the smallest DCT scale whose pixels still cover the
// drawn size; the picture keeps its full size either way. A photo with an
// embedded colour profile other than sRGB is reduced to the drawn size and
// converted to sRGB (decodedimage.h).
//
// Refused with a message saying why, before any pixel is decoded: a declared
// size beyond maxPixels, more scans than any encoder writes, and more working
// memory than the decoder may have. A file whose picture data ends or breaks
// off before the picture is complete is refused too; warnings that lose no
// picture data (stray bytes before a marker, common in camera files) pass.
// The pixels come from the pool when one is given. With a memory budget,
// what the decoding will hold at its peak is reserved from it first (waiting
// for other decodes of the run to end); more than the whole budget is refused.
Result<Picture> decodeJpeg(const QByteArray &data, const DrawSizeRule &drawSize = {},
    qint64 maxPixels = DefaultMaxImagePixels, PixelPool *pool = nullptr,
    MemoryBudget *memory = nullptr);

} // namespace Orvella
