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

void reportSaveFailure(JobHost &host)
{
    host.showMessage(MessageIcon::Exclamation, QStringLiteral("Failed to save to JPG"));
}

} // namespace

namespace {

struct Raster
{
    const unsigned char *bits;
    int width;
    int pitch;
    int height;
    int pixelFormat;
    int flags;
};

std::optional<QByteArray> compress(const Raster &raster, int quality, JobHost &host)
{
    const std::unique_ptr<void, TurboJpegDeleter> encoder(tjInitCompress());
    if (!encoder) {
        // The codec has no status number of its own here; -1 is its error return.
        host.showMessage(MessageIcon::Exclamation,
            QStringLiteral("Failed to initialise the IJL library: %1").arg(-1));
        return std::nullopt;
    }
    if (!raster.bits) {
        reportSaveFailure(host);
        return std::nullopt;
    }

    quality = SettingRanges::JpegQuality.held(quality);
    // At thumbnail sizes colour edges matter more than bytes.
    const int subsampling = quality >= 90 ? TJSAMP_444 : TJSAMP_420;
    unsigned char *jpeg = nullptr;
    unsigned long jpegSize = 0;
    const int status = tjCompress2(encoder.get(), raster.bits, raster.width, raster.pitch,
        raster.height, raster.pixelFormat, &jpeg, &jpegSize, subsampling, quality, raster.flags);
    const std::unique_ptr<unsigned char, TurboJpegBuffer> owned(jpeg);
    if (status != 0) {
        reportSaveFailure(host);
        return std::nullopt;
    }
    return QByteArray(reinterpret_cast<const char *>(jpeg), qsizetype(jpegSize));
}

} // namespace

std::optional<QByteArray> compressJpeg(const cDIBSection &dib, int quality, JobHost &host)
{
    return compress({ dib.DIBSectionBitsPtr(), dib.Width(), dib.BytesPerScanLine(), dib.Height(),
                        TJPF_BGR, TJFLAG_BOTTOMUP },
        quality, host);
}

std::optional<QByteArray> compressJpeg(const Picture &picture, int quality, JobHost &host)
{
    // The codec reads the 32-bit pixels where they are, in the same colour
    // order as the bitmap's, so the file is the bitmap's to the byte.
    const QImage pixels = picture.fullSizeImage();
    return compress({ pixels.isNull() ? nullptr : pixels.constBits(), pixels.width(),
                        int(pixels.bytesPerLine()), pixels.height(), TJPF_RGBX, 0 },
        quality, host);
}

bool writeJpegFile(const QByteArray &jpeg, const QString &fileName, JobHost &host)
{
    const Result<void> written = writeWholeFile(fileName, jpeg);
    if (!written) {
        host.showMessageWithDetail(MessageIcon::Exclamation,
            QStringLiteral("Failed to save to JPG"), written.error().text);
    }
    return written.ok();
}

bool WriteJpeg(const cDIBSection &dib, const QString &fileName, int quality, JobHost &host)
{
    if (fileName.isEmpty()) {
        reportSaveFailure(host);
        return false;
    }
    const std::optional<QByteArray> jpeg = compressJpeg(dib, quality, host);
    return jpeg && writeJpegFile(*jpeg, fileName, host);
}

} // namespace Orvella
