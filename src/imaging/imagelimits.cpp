#include "imaging/imagelimits.h"

namespace Orvella {

QString tooLargeImageMessage(QSize declared, qint64 maxPixels)
{
    const double megapixels = double(declared.width()) * declared.height() / 1e6;
    return QStringLiteral("The image declares %1 × %2 pixels (%3 megapixels), more than the "
                          "limit of %4 megapixels.")
        .arg(declared.width())
        .arg(declared.height())
        .arg(megapixels, 0, 'f', 1)
        .arg(double(maxPixels) / 1e6, 0, 'g', 6);
}

QString tooMuchMemoryMessage(qint64 limitBytes)
{
    return QStringLiteral("Decoding the image would take more than %1 MB of memory.")
        .arg(limitBytes / (1024 * 1024));
}

QString tooMuchMemoryMessage(QSize declared, qint64 neededBytes, qint64 limitBytes)
{
    constexpr qint64 Megabyte = 1024 * 1024;
    return QStringLiteral("The image declares %1 × %2 pixels; decoding it would take %3 MB of "
                          "memory, more than the limit of %4 MB.")
        .arg(declared.width())
        .arg(declared.height())
        .arg((neededBytes + Megabyte - 1) / Megabyte)
        .arg(limitBytes / Megabyte);
}

Result<DecodeReservation> reserveForDecoding(MemoryBudget *memory, QSize declared, qint64 peakBytes)
{
    if (!memory)
        return DecodeReservation();
    DecodeReservation held = memory->reserve(peakBytes);
    if (!held)
        return Error { tooMuchMemoryMessage(declared, peakBytes, memory->total()) };
    return held;
}

} // namespace Orvella
