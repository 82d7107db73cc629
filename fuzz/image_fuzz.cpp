// Images are files from anywhere: arbitrary bytes go through the program's
// own decoding (libjpeg-turbo for JPEG, Qt's readers for BMP, GIF, PNG, TIFF
// and WebP, libheif for HEIC and AVIF, Little CMS for the colour profiles
// they carry), once at
// full size and once for a thumbnail (a reduced JPEG scale). Besides the
// sanitizers, it checks that a picture decoded without an error has pixels,
// no more than its full size.
// The loader's own size limit is in force, lowered to ORVELLA_FUZZ_MAX_PIXELS
// pixels (default 16 million; 0 for the program's default) so that inputs
// spend the run's time on decoding, not on allocating huge pictures.
// ORVELLA_FUZZ_WRITE_SEEDS=<folder> writes small seed images there and exits.
#include "common/filewriting.h"
#include "imaging/imageloader.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>

#include <lcms2.h>
#include <libheif/heif.h>

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace Orvella;

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "image_fuzz: %s\n", what);
    std::abort();
}

qint64 pixelCap()
{
    static const qint64 cap = [] {
        bool ok = false;
        const qint64 value = qEnvironmentVariable("ORVELLA_FUZZ_MAX_PIXELS").toLongLong(&ok);
        if (!ok)
            return qint64(16) * 1000 * 1000;
        return value > 0 ? value : DefaultMaxImagePixels;
    }();
    return cap;
}

void check(const Result<Picture> &decoded)
{
    if (!decoded)
        return;
    const Picture &picture = *decoded;
    if (picture.isEmpty())
        fail("a picture decoded without an error has no pixels");
    if (picture.pixels().width() > picture.width() || picture.pixels().height() > picture.height())
        fail("more pixels were decoded than the picture's full size holds");
}

QImage gradient(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, (x + y) * 127 / width));
    return image;
}

QByteArray encoded(const QImage &image, const char *format, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(80);
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(image))
        fail("cannot encode a seed");
    return bytes;
}

heif_error appendTo(heif_context *, const void *data, size_t size, void *target)
{
    static_cast<QByteArray *>(target)->append(static_cast<const char *>(data), qsizetype(size));
    return heif_error { heif_error_Ok, heif_suberror_Unspecified, "" };
}

// A small HEIC or AVIF file through libheif's encoders.
QByteArray encodedHeif(const QImage &source, heif_compression_format format)
{
    const QImage rgb = source.convertToFormat(QImage::Format_RGB888);
    heif_context *context = heif_context_alloc();
    heif_image *image = nullptr;
    heif_encoder *encoder = nullptr;
    heif_image_handle *handle = nullptr;
    QByteArray bytes;
    heif_writer writer { 1, appendTo };
    if (heif_image_create(
            rgb.width(), rgb.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image)
                .code
            != heif_error_Ok
        || heif_image_add_plane(image, heif_channel_interleaved, rgb.width(), rgb.height(), 8).code
            != heif_error_Ok)
        fail("cannot make a HEIF seed");
    int stride = 0;
    uint8_t *plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(plane + qsizetype(y) * stride, rgb.constScanLine(y), size_t(rgb.width()) * 3);
    if (heif_context_get_encoder_for_format(context, format, &encoder).code != heif_error_Ok
        || heif_context_encode_image(context, image, encoder, nullptr, &handle).code
            != heif_error_Ok
        || heif_context_write(context, &writer, &bytes).code != heif_error_Ok)
        fail("cannot encode a HEIF seed");
    heif_image_handle_release(handle);
    heif_encoder_release(encoder);
    heif_image_release(image);
    heif_context_free(context);
    return bytes;
}

// A PNG with an iCCP chunk holding a profile that converts (sRGB's
// primaries with a gamma of 1.8), so that the profile reader and the
// conversion are reached.
QByteArray withIccChunk(const QByteArray &png)
{
    const cmsCIExyY white { 0.3127, 0.3290, 1.0 };
    const cmsCIExyYTRIPLE primaries { { 0.64, 0.33, 1.0 }, { 0.30, 0.60, 1.0 },
        { 0.15, 0.06, 1.0 } };
    cmsToneCurve *gamma = cmsBuildGamma(nullptr, 1.8);
    cmsToneCurve *curves[3] = { gamma, gamma, gamma };
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(gamma);
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray icc(qsizetype(size), '\0');
    cmsSaveProfileToMem(profile, icc.data(), &size);
    cmsCloseProfile(profile);
    const QByteArray body = QByteArray("icc\0\0", 5) + qCompress(icc).mid(4);
    const QByteArray typed = "iCCP" + body;
    const quint32 crc
        = quint32(crc32(0, reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size())));
    auto be = [](quint32 v) {
        QByteArray bytes(4, '\0');
        qToBigEndian(v, bytes.data());
        return bytes;
    };
    return png.left(33) + be(quint32(body.size())) + typed + be(crc) + png.mid(33);
}

void writeSeeds(const QString &folder)
{
    QDir().mkpath(folder);
    const auto write = [&](const char *name, const QByteArray &bytes, bool decodes = true) {
        // A seed the loader refuses would mostly teach the fuzzer its errors.
        if (bool(decodePictureBytes(bytes)) != decodes)
            fail("a seed does not decode as it should");
        if (!writeWholeFile(QDir(folder).filePath(QString::fromLatin1(name)), bytes))
            fail("cannot write a seed");
    };
    const QImage image = gradient(24, 16);
    write("baseline.jpg", encoded(image, "jpeg"));
    write("progressive.jpg", encoded(image, "jpeg", true));
    write("greyscale.jpg", encoded(image.convertToFormat(QImage::Format_Grayscale8), "jpeg"));
    write("truecolour.bmp", encoded(image, "bmp"));
    write("palette.bmp", encoded(image.convertToFormat(QImage::Format_Indexed8), "bmp"));
    write("rgb.png", encoded(image, "png"));
    write("profiled.png", withIccChunk(encoded(image, "png")));
    write("sixteen.png", encoded(image.convertToFormat(QImage::Format_RGBA64), "png"));
    write("rgb.tif", encoded(image, "tiff"));
    write("lossless.webp", encoded(image, "webp"));
    write("small.heic", encodedHeif(image, heif_compression_HEVC));
    write("small.avif", encodedHeif(image, heif_compression_AV1));
    // A 2 × 2 GIF of four colours (Qt writes no GIF): a global table, one
    // image whose LZW codes are clear, 0 1 2 (3 bits), 3 and end (4 bits).
    static const char gif[] = "GIF89a\x02\x00\x02\x00\x91\x00\x00"
                              "\xff\x00\x00\x00\xff\x00\x00\x00\xff\xff\xff\xff"
                              "\x2c\x00\x00\x00\x00\x02\x00\x02\x00\x00"
                              "\x02\x03\x44\x34\x05\x00\x3b";
    write("four.gif", QByteArray(gif, sizeof gif - 1));
    // A bitmap header whose row size times its height does not fit in 64
    // bits, as the fuzzer once found: refused, and without overflow.
    static const char hugeBitmap[] = "BM\x36\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00"
                                     "\x28\x00\x00\x00\xff\xff\xff\x7f\xff\xff\xff\x7f"
                                     "\x01\x00\xff\xff\x00\x00\x00\x00";
    write("huge-rows.bmp", QByteArray(hugeBitmap, sizeof hugeBitmap - 1) + QByteArray(20, '\0'),
        false);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const QString seeds = qEnvironmentVariable("ORVELLA_FUZZ_WRITE_SEEDS");
    if (!seeds.isEmpty()) {
        writeSeeds(seeds);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    check(decodePictureBytes(bytes, {}, pixelCap()));
    check(decodePictureBytes(
        bytes, [](QSize) { return QSize(120, 120); }, pixelCap()));
    return 0;
}
