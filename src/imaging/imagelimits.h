#pragma once

#include "common/memorybudget.h"
#include "common/result.h"
#include "common/settings.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace Orvella {

// What the JPEG decoder may allocate for its own work, beyond the picture it
// hands back: mostly the coefficients of a whole progressive image, which a
// 50-megapixel photograph needs 300 MB of at most.
constexpr long JpegDecoderMemoryLimit = 1024L * 1024 * 1024;

// The same limit for every other decoder: its own working memory and the
// pixels it decodes before they are reduced to eight bits and drawn size.
constexpr qint64 DecoderMemoryLimit = JpegDecoderMemoryLimit;

// No encoder writes this many scans into one JPEG; a file with more is made
// to keep its decoder busy.
constexpr int MaxJpegScans = 500;

// The decoding work a JPEG may ask for, counted as scans times pixels before
// any scan is decoded: each scan of a progressive file passes over the whole
// picture. Real progressive photographs have about ten scans; this allows a
// 300-megapixel one 16 of them, a 12-megapixel one 400.
constexpr qint64 MaxJpegScanPixels = qint64(16) * 300 * 1000 * 1000;

// Why a file declaring `declared` is refused under the limit `maxPixels`.
Error tooLargeImage(QSize declared, qint64 maxPixels);

// Why a file whose decoding would need more than `limitBytes` is refused;
// with the size it declares and what decoding it would take, when the
// memory was counted from the header.
Error tooMuchMemory(qint64 limitBytes);
Error tooMuchMemory(QSize declared, qint64 neededBytes, qint64 limitBytes);

// What a decode holds of its run's memory budget until it is done; nothing
// when it has no budget.
using DecodeReservation = std::optional<MemoryBudget::Reservation>;

// Reserves `peakBytes`, what decoding an image declaring `declared` will
// hold at its peak, from the budget (waiting while other decodes of the run
// hold too much); an error naming the size, the figure and the budget when
// the budget could never hold it.
Result<DecodeReservation> reserveForDecoding(
    MemoryBudget *memory, QSize declared, qint64 peakBytes);

// The picture a reader that reduces as it decodes writes into (`target`
// pixels in PixelFormat), once what the decode holds at its peak
// (`peakBytes`, the picture's own `pictureBytes` among them) is within
// DecoderMemoryLimit beside the picture and reserved from the run's budget.
// The reservation lasts as long as the value.
struct ReducedPicture
{
    DecodeReservation held;
    QImage picture;
};
Result<ReducedPicture> reducedPicture(
    MemoryBudget *memory, QSize declared, QSize target, qint64 peakBytes, qint64 pictureBytes);

} // namespace Orvella
