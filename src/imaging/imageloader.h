#pragma once

#include "common/result.h"
#include "imaging/jpegdecoder.h"
#include "imaging/picture.h"

#include <QString>

namespace Orvella {

// Decodes a BMP, JPEG or GIF file (the first frame of an animated GIF; any
// other format Qt reads as well), recognised by its content, not its name.
// An empty path gives the empty picture. A file that cannot be read or
// decoded gives an error saying why. Transparent areas become white.
// Safe to call from any thread.
Result<Picture> LoadPictureFile(const QString &path);

// As above, for a picture that will be drawn at the size the rule gives:
// large JPEGs are then decoded at a reduced scale (still covering that size).
// A JPEG's pixels come from the pool when one is given.
Result<Picture> LoadPictureFile(
    const QString &path, const DrawSizeRule &drawSize, PixelPool *pool = nullptr);

} // namespace Orvella
