#pragma once

#include "common/memorybudget.h"
#include "common/result.h"
#include "imaging/jpegdecoder.h"
#include "imaging/picture.h"

#include <QByteArray>

namespace Orvella {

bool looksLikeBmp(const QByteArray &data);
bool looksLikeGif(const QByteArray &data); // GIF87a or GIF89a

// Decodes, with Qt's reader of the format named ("bmp", "gif", "tiff",
// "webp") and no other, BMP and GIF (the first frame), and TIFF
// (the first page) and WebP (through the plugins of
// qt6-image-formats-plugins, over libtiff and libwebp). BMP and GIF come out
// as Qt reads them, with transparent areas on white. TIFF and WebP are
// turned upright (TIFF's orientation tag, the EXIF orientation of a WebP),
// made opaque on white with 16-bit channels rounded to 8, reduced to the
// drawn size and converted from their embedded colour profile to sRGB
// (finishedPicture); so would a PNG or a WebP, which pngdecoder.h and
// webpreader.cpp read faster.
// A CMYK TIFF is converted through the print profile it carries (libtiff
// reads its inks); without one, libtiff converts it plainly. libtiff prints
// nothing.
//
// Refused with a message saying why, before the pixels are decoded: a
// declared size beyond maxPixels, and decoding that would need more than
// DecoderMemoryLimit. A file that ends before its picture is complete is
// refused too (Qt's readers say so for TIFF and WebP; cut-off BMP and GIF
// files are recognised here, since Qt pads them).
// With a memory budget, the decoded image's bytes are reserved from it first.
Result<Picture> decodeWithQt(QByteArray data, const char *format, const DrawSizeRule &drawSize,
    qint64 maxPixels, MemoryBudget *memory = nullptr);

} // namespace Orvella
