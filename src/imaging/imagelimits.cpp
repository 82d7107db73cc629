/*
 * Builds the errors for refused images and reserves a decode's peak memory from the budget.
 */
#include "imaging/imagelimits.h"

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
    // Without a budget the result is still a success holding an empty reservation, so callers test
    // the result, not what is inside it.
    if (!memory)
        return DecodeReservation();
    DecodeReservation held = memory->reserve(peakBytes);
    if (!held)
        return tooMuchMemory(declared, peakBytes, memory->total());
    return held;
}

} // namespace Orvella
