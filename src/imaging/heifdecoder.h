#pragma once

#include "common/memorybudget.h"
#include "common/result.h"
#include "imaging/jpegdecoder.h"
#include "imaging/picture.h"

#include <QByteArray>

namespace Orvella {

// HEIF files: HEIC (HEVC, through libheif and libde265) and AVIF (AV1,
// through libheif and its AV1 decoder), recognised by their content. A HEIF
// file is AVIF when its brands say so (avif, avis), HEIC when it is any other
// HEIF file libheif knows; one reader decodes both.
bool looksLikeHeic(const QByteArray &data);
bool looksLikeAvif(const QByteArray &data);

// Decodes the primary image with its own rotation and mirroring applied,
// ten and twelve bits reduced to eight, transparency on white, then reduced
// to the drawn size and converted to sRGB from its colour profile (an ICC
// profile, or the primaries and tone curve of its nclx colour information).
// With a draw-size rule, a thumbnail image that the file carries is decoded
// instead when it can stand in for the primary: phones store one, and it is
// what the drawn size needs at a fraction of the cost. It must be at least
// twice the drawn size both ways and at most four times it (or 512 pixels),
// smaller than the primary, turned and mirrored as the primary is, of the
// same proportions, and transparent where the primary is.
//
// Refused with a message saying why, before any pixel is decoded: a file of
// more than 1024 images and tiles (counted in its boxes, before libheif
// reads them), a declared size beyond maxPixels, and decoding that would need
// more than DecoderMemoryLimit (counted from the declared size of the image
// decoded). A file whose data ends early is refused (libheif reports it).
// With a memory budget, that peak is reserved from it before decoding.
Result<Picture> decodeHeif(const QByteArray &data, const DrawSizeRule &drawSize = {},
    qint64 maxPixels = DefaultMaxImagePixels, MemoryBudget *memory = nullptr);

} // namespace Orvella
