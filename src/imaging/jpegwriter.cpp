#include "imaging/jpegwriter.h"

#include <QSaveFile>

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

bool writeFile(const QString &fileName, const unsigned char *data, unsigned long size)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

bool WriteJpeg(const cDIBSection &dib, const QString &fileName, int quality, JobHost &host)
{
    const std::unique_ptr<void, TurboJpegDeleter> encoder(tjInitCompress());
    if (!encoder) {
        host.showMessage(MessageIcon::Exclamation,
                         QStringLiteral("Failed to initialise the IJL library: %1").arg(-1));
        return false;
    }

    const auto failed = [&] {
        host.showMessage(MessageIcon::Exclamation, QStringLiteral("Failed to save to JPG"));
        return false;
    };
    if (!dib.DIBSectionBitsPtr() || fileName.isEmpty())
        return failed();

    quality = std::clamp(quality, 1, 100);
    // At thumbnail sizes colour edges matter more than bytes.
    const int subsampling = quality >= 90 ? TJSAMP_444 : TJSAMP_420;
    unsigned char *jpeg = nullptr;
    unsigned long jpegSize = 0;
    const int status = tjCompress2(encoder.get(), dib.DIBSectionBitsPtr(), dib.Width(),
                                   dib.BytesPerScanLine(), dib.Height(), TJPF_BGR, &jpeg,
                                   &jpegSize, subsampling, quality, TJFLAG_BOTTOMUP);
    const std::unique_ptr<unsigned char, TurboJpegBuffer> owned(jpeg);
    if (status != 0 || !writeFile(fileName, jpeg, jpegSize))
        return failed();
    return true;
}

} // namespace Orvella
