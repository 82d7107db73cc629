#pragma once

#include "common/memorybudget.h"
#include "common/result.h"
#include "imaging/imagelimits.h"

#include <QByteArray>
#include <QImage>

#include <optional>

namespace Orvella {

// What Orvella reads of TIFF files through libtiff itself, beside Qt's TIFF
// reader (which turns print colours into screen colours without the file's
// profile, and lets libtiff print its complaints to the terminal).

// Keeps libtiff from printing its warnings and errors ("TIFFReadDirectory:
// Warning, Unknown field..."): a reader that fails says why in its result.
// Once per process; safe to call from any thread.
void quietenLibtiff();

// The inks of the first page of an 8-bit CMYK TIFF (samples side by side,
// in strips), four bytes a pixel (C, M, Y, K; 255 is full ink), as stored,
// with the page's orientation tag (1..8) and the memory they and their conversion hold
// reserved from the budget when one is given. A null image when the file is
// not of that kind (the caller then uses Qt's reader); an error when it is,
// but its data cannot be read whole, or it declares more than `maxPixels`
// or needs more memory than allowed.
struct CmykInks
{
    QImage inks;
    int orientation = 1;
    DecodeReservation held;
};
Result<CmykInks> readCmykTiff(const QByteArray &data, qint64 maxPixels, MemoryBudget *memory);

} // namespace Orvella
