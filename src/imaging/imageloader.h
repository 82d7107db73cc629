#pragma once

#include "common/result.h"
#include "imaging/jpegdecoder.h"
#include "imaging/picture.h"

#include <QString>

namespace Orvella {

// Decodes a file of a format in imageformats.h's table (the first frame of
// an animated GIF), recognised by its content, not its name, with that
// format's reader (jpegdecoder.h, pngdecoder.h, webpreader.cpp, heifdecoder.h
// and qtdecoder.h say what each does); any other file is not a picture. Pictures come out upright,
// opaque, eight bits a channel and in sRGB (an embedded colour profile is applied). A file cut off
// before its picture is complete is refused, as is one that declares more pixels than
// DefaultMaxImagePixels. An empty path gives the empty picture. A file that cannot be read or
// decoded gives an error saying why. Transparent areas become white.
// Safe to call from any thread.
Result<Picture> LoadPictureFile(const QString &path);

// As above, for a picture that will be drawn at the size the rule gives:
// large JPEGs are then decoded at a reduced scale (still covering that size),
// other formats reduced to that size once decoded.
// A file that declares more than maxPixels is refused before it is decoded.
// A JPEG's pixels come from the pool when one is given. With a memory budget
// (a run's, shared by its workers), what decoding will hold at its peak is
// reserved from it first: a second large image waits for the first, and one
// that needs more than the whole budget is refused with the figures.
Result<Picture> LoadPictureFile(const QString &path, const DrawSizeRule &drawSize,
    qint64 maxPixels = DefaultMaxImagePixels, PixelPool *pool = nullptr,
    MemoryBudget *memory = nullptr);

// The decoding of LoadPictureFile, for a file's bytes already in memory.
Result<Picture> decodePictureBytes(const QByteArray &data, const DrawSizeRule &drawSize = {},
    qint64 maxPixels = DefaultMaxImagePixels, PixelPool *pool = nullptr,
    MemoryBudget *memory = nullptr);

} // namespace Orvella
