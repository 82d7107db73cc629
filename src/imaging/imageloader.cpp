/*
 * Reads a file whole into memory, finds its format by content and hands the bytes to that format's
 * reader. Errors from either step go back to the caller unchanged.
 */
#include "imaging/imageloader.h"

#include "imaging/imageformats.h"

#include <QFile>

namespace Orvella {

namespace {

// No photograph comes near this; a bigger file is not worth holding in memory.
constexpr qint64 MaxFileBytes = qint64(512) * 1024 * 1024;

Result<QByteArray> readWholeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Error { .reason = file.errorString() };
    // Checked before reading, so an oversized file never fills memory; exactly 512 MiB still
    // passes.
    if (file.size() > MaxFileBytes)
        return Error { .kind = Error::TooLargeToBeImage };
    QByteArray data = file.readAll();
    // readAll reports no failure itself and may return part of the data, so the error state is
    // tested before the empty check, which would otherwise call a failed read an empty file.
    if (file.error() != QFileDevice::NoError)
        return Error { .reason = file.errorString() };
    if (data.isEmpty())
        return Error { .kind = Error::EmptyFile };
    return data;
}

} // namespace

Result<Picture> LoadPictureFile(const QString &path)
{
    // The empty rule also selects the longer overload; without it this function would call itself
    // forever.
    return LoadPictureFile(path, DrawSizeRule());
}

Result<Picture> LoadPictureFile(const QString &path, const DrawSizeRule &drawSize, qint64 maxPixels,
    PixelPool *pool, MemoryBudget *memory)
{
    if (path.isEmpty())
        return Picture();
    const Result<QByteArray> data = readWholeFile(path);
    if (!data)
        return data.error();
    return decodePictureBytes(*data, drawSize, maxPixels, pool, memory);
}

Result<Picture> decodePictureBytes(const QByteArray &data, const DrawSizeRule &drawSize,
    qint64 maxPixels, PixelPool *pool, MemoryBudget *memory)
{
    const ImageFormat *format = imageFormatOf(data);
    if (!format)
        return Error { .kind = Error::NotAPicture };
    return format->read(data, drawSize, maxPixels, pool, memory);
}

} // namespace Orvella
