#include "imaging/jpegwriter.h"

#include "common/filewriting.h"
#include "common/settingsranges.h"

#include <turbojpeg.h>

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

} // namespace

Result<QByteArray, JpegError> compressJpeg(const Picture &picture, int quality, JpegPurpose purpose)
{
    const std::unique_ptr<void, TurboJpegDeleter> encoder(tjInitCompress());
    if (!encoder)
        return JpegError { JpegError::EncoderUnavailable, {} };
    const QImage pixels = picture.fullSizeImage();
    if (pixels.isNull())
        return JpegError { JpegError::EncodingFailed, {} };

    quality = SettingRanges::JpegQuality.held(quality);
    // At thumbnail sizes colour edges matter more than bytes; a photo for the
    // web is read at a size where halved colour does not show, and travels
    // to phones.
    const int subsampling
        = quality >= 90 && purpose == JpegPurpose::Thumbnail ? TJSAMP_444 : TJSAMP_420;
    // The codec reads the 32-bit pixels where they are, top-down; the colours
    // and rows it sees are the bitmap's, so the file is the bitmap's to the
    // byte.
    unsigned char *jpeg = nullptr;
    unsigned long jpegSize = 0;
    const int status
        = tjCompress2(encoder.get(), pixels.constBits(), pixels.width(), int(pixels.bytesPerLine()),
            pixels.height(), TJPF_RGBX, &jpeg, &jpegSize, subsampling, quality, 0);
    const std::unique_ptr<unsigned char, TurboJpegBuffer> owned(jpeg);
    if (status != 0)
        return JpegError { JpegError::EncodingFailed,
            Error { .reason = QString::fromLocal8Bit(tjGetErrorStr2(encoder.get())) } };
    return QByteArray(reinterpret_cast<const char *>(jpeg), qsizetype(jpegSize));
}

Result<void, JpegError> writeJpegFile(const QByteArray &jpeg, const QString &fileName)
{
    const Result<void> written = writeWholeFile(fileName, jpeg);
    if (!written)
        return JpegError { JpegError::NotWritten, written.error() };
    return {};
}

} // namespace Orvella
