/*
 * Reads the ink values of a CMYK TIFF held in memory through libtiff. The client callbacks share
 * one MemoryInput, whose position readBytes and seekTo move. readCmykTiff checks the layout, the
 * pixel limit and the memory in that order, and reserves from the budget before it allocates the
 * image and fills it row by row.
 */
#include "imaging/tiffreading.h"

#include "imaging/imagelimits.h"

#include <tiffio.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>

namespace Orvella {

namespace {

// The file's bytes as libtiff's input: reads and seeks stay inside them.
struct MemoryInput
{
    const QByteArray &data;
    qint64 at = 0;
};

tmsize_t readBytes(thandle_t handle, void *out, tmsize_t count)
{
    auto *input = static_cast<MemoryInput *>(handle);
    // Negative when a seek has left the position past the end; the clamp then makes it a read of
    // zero bytes. With 100 bytes and the position at 90, a request for 20 gets 10.
    const qint64 left = input->data.size() - input->at;
    const qint64 taken = std::max<qint64>(0, std::min<qint64>(count, left));
    std::memcpy(out, input->data.constData() + input->at, std::size_t(taken));
    input->at += taken;
    return tmsize_t(taken);
}

tmsize_t writeNothing(thandle_t, void *, tmsize_t)
{
    return 0;
}

toff_t seekTo(thandle_t handle, toff_t offset, int whence)
{
    auto *input = static_cast<MemoryInput *>(handle);
    qint64 base = 0;
    if (whence == SEEK_CUR)
        base = input->at;
    else if (whence == SEEK_END)
        base = input->data.size();
    const qint64 target = base + qint64(offset);
    // toff_t is unsigned, so an offset beyond the signed range is refused along with a target
    // before the start; the position then stays as it was.
    if (target < 0 || offset > toff_t(std::numeric_limits<qint64>::max()))
        return toff_t(-1);
    input->at = target;
    return toff_t(target);
}

int closeNothing(thandle_t)
{
    return 0;
}

toff_t sizeOf(thandle_t handle)
{
    return toff_t(static_cast<MemoryInput *>(handle)->data.size());
}

struct TiffCloser
{
    void operator()(TIFF *tiff) const { TIFFClose(tiff); }
};
using OpenTiff = std::unique_ptr<TIFF, TiffCloser>;

OpenTiff openTiff(MemoryInput &input)
{
    quietenLibtiff();
    // "m": never map the bytes as a file (there is no file).
    return OpenTiff(TIFFClientOpen("image", "rm", &input, readBytes, writeNothing, seekTo,
        closeNothing, sizeOf, nullptr, nullptr));
}

} // namespace

void quietenLibtiff()
{
    static std::once_flag once;
    std::call_once(once, [] {
        TIFFSetWarningHandler(nullptr);
        TIFFSetErrorHandler(nullptr);
    });
}

Result<CmykInks> readCmykTiff(const QByteArray &data, qint64 maxPixels, MemoryBudget *memory)
{
    // Declared before the handle and so destroyed after it: libtiff keeps a pointer to it until
    // TIFFClose.
    MemoryInput input { data };
    const OpenTiff tiff = openTiff(input);
    if (!tiff)
        return CmykInks {};
    uint16_t photometric = 0, samples = 0, bits = 0, planar = PLANARCONFIG_CONTIG;
    uint16_t inkSet = INKSET_CMYK;
    uint32_t width = 0, height = 0;
    if (!TIFFGetField(tiff.get(), TIFFTAG_PHOTOMETRIC, &photometric)
        || photometric != PHOTOMETRIC_SEPARATED)
        return CmykInks {};
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_INKSET, &inkSet);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
    if (samples != 4 || bits != 8 || planar != PLANARCONFIG_CONTIG || inkSet != INKSET_CMYK
        || TIFFIsTiled(tiff.get()) || width == 0 || height == 0)
        return CmykInks {}; // rarer layouts: Qt's reader converts them plainly
    // Clamped because QSize holds ints; the limits below are checked on the unclamped sides.
    const QSize size(
        int(std::min<uint32_t>(width, INT_MAX)), int(std::min<uint32_t>(height, INT_MAX)));
    if (qint64(width) * height > maxPixels)
        return tooLargeImage(size, maxPixels);
    // The inks, and the screen colours they are converted into.
    const qint64 peakBytes = qint64(width) * height * 4 * 2;
    // A page of 6000 by 4000 pixels counts as 24,000,000 * 8 = 192,000,000 bytes.
    if (peakBytes > DecoderMemoryLimit)
        return tooMuchMemory(size, peakBytes, DecoderMemoryLimit);
    Result<DecodeReservation> held = reserveForDecoding(memory, size, peakBytes);
    if (!held)
        return held.error();
    uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_ORIENTATION, &orientation);
    CmykInks result { QImage(), orientation >= 1 && orientation <= 8 ? int(orientation) : 1,
        std::move(held).value() };
    // TIFFReadScanline is not told the size of its buffer, so a stored row must match the image
    // row's four bytes a pixel exactly.
    if (TIFFScanlineSize64(tiff.get()) != uint64_t(width) * 4)
        return CmykInks {};

    // The format only supplies four bytes a pixel in memory order: C lies in the red byte, K in
    // the alpha byte.
    result.inks = QImage(size, QImage::Format_RGBA8888);
    QImage &inks = result.inks;
    if (inks.isNull())
        return Error { .kind = Error::NoMemory };
    // Ascending order lets libtiff decode each compressed strip once, without starting it again.
    for (uint32_t y = 0; y < height; ++y) {
        if (TIFFReadScanline(tiff.get(), inks.scanLine(int(y)), y, 0) < 0)
            return Error { .kind = Error::TruncatedTiff };
    }
    return result;
}

} // namespace Orvella
