#include "imaging/imageloader.h"

#include "imaging/picturebuffer.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <cstdlib>

namespace Orvella {

namespace {

// No photograph comes near this; a bigger file is not worth holding in memory.
constexpr qint64 MaxFileBytes = qint64(512) * 1024 * 1024;

Result<QByteArray> readWholeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Error { file.errorString() };
    if (file.size() > MaxFileBytes)
        return Error { QStringLiteral("The file is too large to be an image.") };
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Error { file.errorString() };
    if (data.isEmpty())
        return Error { QStringLiteral("The file is empty.") };
    return data;
}

QImage flattenedOnWhite(const QImage &image)
{
    QImage result(image.size(), PixelFormat);
    result.fill(Qt::white);
    QPainter painter(&result);
    painter.drawImage(0, 0, image);
    return result;
}

quint32 littleEndian(const QByteArray &data, qsizetype at, int bytes)
{
    quint32 value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | uchar(data[at + i]);
    return value;
}

// Qt's BMP reader quietly fills in the rows a cut-off file lacks. For the
// uncompressed kinds the header tells how long the file must be.
bool isTruncatedBitmap(const QByteArray &data)
{
    if (data.size() < 30 || !data.startsWith("BM"))
        return false;
    const quint32 pixelOffset = littleEndian(data, 10, 4);
    const quint32 headerSize = littleEndian(data, 14, 4);
    if (headerSize < 40 || data.size() < 34)
        return false; // the old OS/2 header: leave it to the reader
    const qint64 width = qint32(littleEndian(data, 18, 4));
    const qint64 height = std::abs(qint64(qint32(littleEndian(data, 22, 4))));
    const quint32 bitsPerPixel = littleEndian(data, 28, 2);
    const quint32 compression = littleEndian(data, 30, 4);
    constexpr quint32 Uncompressed = 0, BitFields = 3;
    if ((compression != Uncompressed && compression != BitFields) || width <= 0)
        return false;
    const qint64 rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
    return qint64(pixelOffset) + rowBytes * height > data.size();
}

Result<Picture> decodeWithQt(QByteArray data)
{
    if (isTruncatedBitmap(data))
        return Error { QStringLiteral("The bitmap file ends before its last row.") };

    QBuffer device(&data);
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > PictureBuffer::MaxPixels) {
        return Error { QStringLiteral("The image is too large (%1 × %2 pixels).")
                           .arg(size.width())
                           .arg(size.height()) };
    }
    QImage image;
    if (!reader.read(&image))
        return Error { reader.errorString() };
    if (image.hasAlphaChannel())
        image = flattenedOnWhite(image);
    return Picture(image);
}

} // namespace

Result<Picture> LoadPictureFile(const QString &path)
{
    return LoadPictureFile(path, DrawSizeRule());
}

Result<Picture> LoadPictureFile(const QString &path, const DrawSizeRule &drawSize, PixelPool *pool)
{
    if (path.isEmpty())
        return Picture();
    Result<QByteArray> data = readWholeFile(path);
    if (!data)
        return data.error();
    if (looksLikeJpeg(*data))
        return decodeJpeg(*data, drawSize, pool);
    return decodeWithQt(std::move(data).value());
}

} // namespace Orvella
