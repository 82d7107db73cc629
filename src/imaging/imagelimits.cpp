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

QString tooMuchMemoryMessage(QSize declared, qint64 limitBytes)
{
    return QStringLiteral("The image declares %1 × %2 pixels; decoding it would take more than "
                          "%3 MB of memory.")
        .arg(declared.width())
        .arg(declared.height())
        .arg(limitBytes / (1024 * 1024));
}

} // namespace Orvella
