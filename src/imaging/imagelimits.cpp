/*
 * Builds the errors for images beyond a limit, and settles memory before a decode begins.
 * reducedPicture checks the decoder's own share, then reserves the peak through
 * reserveForDecoding, and allocates the pixels last, so a refused image costs no allocation.
 */
#include "imaging/imagelimits.h"

#include "imaging/picture.h"

#include <utility>

namespace Orvella {

Error tooLargeImage(QSize declared, qint64 maxPixels)
{
    return Error { .kind = Error::ImageTooLarge, .size = declared, .limit = maxPixels };
}

Error tooMuchMemory(qint64 limitBytes)
{
    return Error { .kind = Error::DecodingMemory, .limit = limitBytes };
}

Error tooMuchMemory(QSize declared, qint64 neededBytes, qint64 limitBytes)
{
    return Error {
        .kind = Error::TooMuchMemory, .size = declared, .amount = neededBytes, .limit = limitBytes
    };
}

Result<DecodeReservation> reserveForDecoding(MemoryBudget *memory, QSize declared, qint64 peakBytes)
{
    // No budget is a success holding an empty optional, so callers must test the Result and not
    // the reservation inside it.
    if (!memory)
        return DecodeReservation();
    DecodeReservation held = memory->reserve(peakBytes);
    if (!held)
        return tooMuchMemory(declared, peakBytes, memory->total());
    return held;
}

Result<ReducedPicture> reducedPicture(
    MemoryBudget *memory, QSize declared, QSize target, qint64 peakBytes, qint64 pictureBytes)
{
    // Only what the decoder holds beside the picture counts: a peak of 1200 MiB with a 300 MiB
    // picture leaves 900 MiB, which passes the 1024 MiB limit.
    if (peakBytes - pictureBytes > DecoderMemoryLimit)
        return tooMuchMemory(declared, peakBytes, DecoderMemoryLimit);
    Result<DecodeReservation> held = reserveForDecoding(memory, declared, peakBytes);
    if (!held)
        return held.error();
    ReducedPicture reduced { std::move(held).value(), QImage(target, PixelFormat) };
    if (reduced.picture.isNull())
        return Error { .kind = Error::NoMemory };
    return reduced;
}

} // namespace Orvella
