#pragma once

#include "common/memorybudget.h"
#include "common/result.h"
#include "imaging/jpegdecoder.h"
#include "imaging/picture.h"

#include <QByteArray>

namespace Orvella {

// Decodes a PNG file with libspng, row by row: palettes and grey expanded to
// RGB, 16-bit channels rounded to 8, transparency on white. With a draw-size
// rule the rows are area-averaged to the drawn size as they arrive (each
// stored pixel counted by the share of its area in each drawn pixel, exactly,
// as drawing the whole picture would), so a photograph is never held at its
// full size; an interlaced file's passes are added pixel by pixel into sums
// kept for the drawn picture. Then turned upright by its EXIF orientation
// (eXIf) and converted from its colour profile (iCCP) to sRGB, as
// finishedPicture does.
//
// Refused with a message naming the declared size and the limit, before any
// pixel is decoded: more pixels than maxPixels (the only pixel limit when a
// thumbnail is drawn; kept at its size, a picture is at most a working
// picture's PictureBuffer::MaxPixels), and a decode whose own memory would
// exceed DecoderMemoryLimit (an interlaced file reduced too little to be
// summed in less than its whole picture). A file that ends, or whose data
// breaks off, before its last row is refused too, and one holding more than
// 16 MB of chunks besides its picture (profile, text). Working memory comes
// from the pool when one is given; with a memory budget, the decode's peak
// is reserved from it first.
Result<Picture> decodePng(const QByteArray &data, const DrawSizeRule &drawSize = {},
    qint64 maxPixels = DefaultMaxImagePixels, PixelPool *pool = nullptr,
    MemoryBudget *memory = nullptr);

} // namespace Orvella
