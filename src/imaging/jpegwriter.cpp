#include "imaging/jpegwriter.h"

#include "common/filewriting.h"
#include "common/settingsranges.h"

#include <turbojpeg.h>

#include <algorithm>
#include <memory>

namespace Orvella {

namespace {

struct TurboJpegDeleter
{
    void operator()(void *handle) const { tjDestroy(handle); }
};

struct TurboJpegBuffer
{
    void operator()(unsigned char *buffer) const { tjFree(buffer); }
};

struct Raster
{
    const unsigned char *bits;
    int width;
    int pitch;
    int height;
    int pixelFormat;
    int flags;
};

Result<QByteArray, JpegError> compress(
    const Raster &raster, int quality, JpegPurpose purpose = JpegPurpose::Thumbnail)
{
    const std::unique_ptr<void, TurboJpegDeleter> encoder(tjInitCompress());
    if (!encoder)
        return JpegError { JpegError::EncoderUnavailable, {} };
    if (!raster.bits)
        return JpegError { JpegError::EncodingFailed, {} };

    quality = SettingRanges::JpegQuality.held(quality);
    // At thumbnail sizes colour edges matter more than bytes; a photo for the
    // web is read at a size where halved colour does not show, and travels
    // to phones.
    const int subsampling
        = quality >= 90 && purpose == JpegPurpose::Thumbnail ? TJSAMP_444 : TJSAMP_420;
    unsigned char *jpeg = nullptr;
    unsigned long jpegSize = 0;
    const int status = tjCompress2(encoder.get(), raster.bits, raster.width, raster.pitch,
        raster.height, raster.pixelFormat, &jpeg, &jpegSize, subsampling, quality, raster.flags);
    const std::unique_ptr<unsigned char, TurboJpegBuffer> owned(jpeg);
    if (status != 0)
        return JpegError { JpegError::EncodingFailed,
            Error { .reason = QString::fromLocal8Bit(tjGetErrorStr2(encoder.get())) } };
    return QByteArray(reinterpret_cast<const char *>(jpeg), qsizetype(jpegSize));
}

} // namespace

Result<QByteArray, JpegError> compressJpeg(const cDIBSection &dib, int quality)
{
    return compress({ dib.DIBSectionBitsPtr(), dib.Width(), dib.BytesPerScanLine(), dib.Height(),
                        TJPF_BGR, TJFLAG_BOTTOMUP },
        quality);
}

Result<QByteArray, JpegError> compressJpeg(const Picture &picture, int quality, JpegPurpose purpose)
{
    // The codec reads the 32-bit pixels where they are, in the same colour
    // order as the bitmap's, so the file is the bitmap's to the byte.
    const QImage pixels = picture.fullSizeImage();
    return compress({ pixels.isNull() ? nullptr : pixels.constBits(), pixels.width(),
                        int(pixels.bytesPerLine()), pixels.height(), TJPF_RGBX, 0 },
        quality, purpose);
}

Result<void, JpegError> writeJpegFile(const QByteArray &jpeg, const QString &fileName)
{
    const Result<void> written = writeWholeFile(fileName, jpeg);
    if (!written)
        return JpegError { JpegError::NotWritten, written.error() };
    return {};
}

Result<void, JpegError> WriteJpeg(const cDIBSection &dib, const QString &fileName, int quality)
{
    if (fileName.isEmpty())
        return JpegError { JpegError::NotWritten, {} };
    const Result<QByteArray, JpegError> jpeg = compressJpeg(dib, quality);
    if (!jpeg)
        return jpeg.error();
    return writeJpegFile(*jpeg, fileName);
}

} // namespace Orvella
