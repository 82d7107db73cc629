#pragma once

#include "common/result.h"
#include "imaging/jpegdecoder.h"
#include "imaging/picture.h"

#include <QByteArray>

namespace Orvella {

bool looksLikePng(const QByteArray &data);

// Decodes a PNG file with libpng, row by row: palettes and grey expanded to
// RGB, 16-bit channels rounded to 8, transparency on white. With a
// draw-size rule, rows are averaged in blocks as they arrive (shrink-on-load,
// as JPEG's DCT scaling: the largest whole factor that still covers the
// drawn size), so a photograph is never held at its full size; an
// interlaced file, whose rows come in seven passes, is decoded whole first.
// Then turned upright by its EXIF orientation (eXIf), reduced to the drawn
// size and converted from its colour profile (iCCP) to sRGB, as
// finishedPicture does.
//
// Refused with a message saying why, before any pixel is decoded: a
// declared size beyond maxPixels, and an interlaced file whose decoding would
// need more than DecoderMemoryLimit. A file that ends, or whose data breaks
// off, before its last row is refused too.
Result<Picture> decodePng(const QByteArray &data, const DrawSizeRule &drawSize = {},
    qint64 maxPixels = DefaultMaxImagePixels);

} // namespace Orvella
