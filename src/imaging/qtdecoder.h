#pragma once

#include "common/memorybudget.h"
#include "common/result.h"
#include "imaging/jpegdecoder.h"
#include "imaging/picture.h"

#include <QByteArray>

namespace Orvella {

// The content checks of the formats our own readers read.
bool looksLikeBmp(const QByteArray &data);
bool looksLikeGif(const QByteArray &data); // GIF87a or GIF89a

// Decodes TIFF (the first page) with Qt's reader of the format named
// ("tiff") and no other, through the plugin of qt6-image-formats-plugins
// over libtiff: turned upright by its orientation tag, made opaque on white
// with 16-bit channels rounded to 8, reduced to the drawn size and converted
// from its embedded colour profile to sRGB (finishedPicture). A CMYK TIFF is
// converted through the print profile it carries (libtiff reads its inks);
// without one, libtiff converts it plainly. libtiff prints nothing.
//
// Refused with a message saying why, before the pixels are decoded: a
// declared size beyond maxPixels, and decoding that would need more than
// DecoderMemoryLimit; a file that ends before its picture is complete is
// refused as Qt's reader says.
// With a memory budget, the decoded image's bytes are reserved from it first.
Result<Picture> decodeWithQt(QByteArray data, const char *format, const DrawSizeRule &drawSize,
    qint64 maxPixels, MemoryBudget *memory = nullptr);

} // namespace Orvella
