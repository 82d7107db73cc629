// Images are files from anywhere: arbitrary bytes go through the program's
// own decoding (libjpeg-turbo for JPEG, its PNG and BMP readers, giflib for
// GIF, libwebp for WebP, Qt's reader and libtiff for TIFF, libheif for HEIC
// and AVIF, Little CMS for the colour profiles they carry; the readers are
// the rows of imaging/imageformats.cpp), once at full size and once for a
// thumbnail (a reduced scale, a thumbnail item), within a memory budget. Besides the
// sanitizers, it checks that a picture decoded without an error has pixels,
// no more than its full size.
// The loader's own size limit is in force, lowered to ORVELLA_FUZZ_MAX_PIXELS
// pixels (default 16 million; 0 for the program's default) so that inputs
// spend the run's time on decoding, not on allocating huge pictures.
// ORVELLA_FUZZ_WRITE_SEEDS=<folder> writes small seed images there and exits:
// one per row of the format table, then files that carry what else the
// loader reads.
#include "common/filewriting.h"
#include "imaging/imageformats.h"
#include "imaging/imagelimits.h"
#include "imaging/imageloader.h"

#include "fuzzseeds.h"
#include "support/fixtures.h"
#include "support/formatfixtures.h"

#include <QByteArray>
#include <QDir>
#include <QImage>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace Orvella;
using namespace Orvella::Testing;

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

void writeSeeds(const QString &folder)
{
    QDir().mkpath(folder);
    const auto write = [&](const char *name, const QByteArray &bytes, bool decodes = true) {
        // A seed the loader refuses would mostly teach the fuzzer its errors.
        if (bool(decodePictureBytes(bytes)) != decodes)
            fail(qPrintable(QStringLiteral("the seed %1 does not decode as it should")
                                .arg(QLatin1String(name))));
        if (!writeWholeFile(QDir(folder).filePath(QString::fromLatin1(name)), bytes))
            fail("cannot write a seed");
    };
    // One file of every row of the format table, the tests' own fixture of
    // it, so a format added there is fuzzed from its first build.
    for (const ImageFormat &format : imageFormats()) {
        const QString extension = (format.extensions + format.extensionsOnRequest).value(0);
        write(qPrintable(QStringLiteral("table-%1.%2").arg(format.name.toLower(), extension)),
            formatFixture(format.name));
    }
    // Beyond those, every kind of file the loader takes apart, and every
    // part of one it reads besides the pixels: profiles, orientation,
    // thumbnails, chunks.
    const QImage image = gradientImage(24, 16);
    const QByteArray adobe = adobeRgbProfile();
    const QByteArray jpeg = encodeJpeg(image, 80);
    write("baseline.jpg", jpeg);
    write("progressive.jpg", encodeJpeg(image, 80, JpegKind::Progressive));
    write("greyscale.jpg", encodeJpeg(image, 80, JpegKind::Greyscale));
    write("profiled-turned.jpg", withExifOrientation(jpegWithIccProfile(jpeg, adobe, 300), 6));
    write("cmyk-profiled.jpg",
        jpegWithIccProfile(encodeCmykJpeg(24, 16, QColor(200, 100, 50)), cmykProfile(), 60000));
    write("truecolour.bmp", encodeWithQt(image, "bmp"));
    write("palette.bmp", encodeWithQt(image.convertToFormat(QImage::Format_Indexed8), "bmp"));
    write("four.gif", makeGif(4, 4, Qt::red, Qt::blue, true));
    const QByteArray png = encodeWithQt(image, "png");
    write("rgb.png", png);
    write("profiled.png", pngWithIccProfile(png, adobe));
    write("turned.png", pngWithChunk(png, "eXIf", exifBlock(6)));
    write("palette.png", encodeWithQt(image.convertToFormat(QImage::Format_Indexed8), "png"));
    write("sixteen.png", encodeWithQt(image.convertToFormat(QImage::Format_RGBA64), "png"));
    write("rgb.tif", makeTiff({ { image } }));
    write("profiled-turned.tif", makeTiff({ { image, false, 6, adobe } }));
    write("cmyk-profiled.tif", makeTiff({ { image, true, 1, cmykProfile() } }));
    write("sixteen.tif", makeTiff({ { image.convertToFormat(QImage::Format_RGBA64) } }));
    const QByteArray webp = encodeWithQt(image, "webp");
    write("lossless.webp", webp);
    write("chunks.webp", webpWithChunks(webp, adobe, exifBlock(6)));
    write("small.heic", encodeHeif(image, HeifKind::Heic));
    write("turned-profiled-thumbnail.heic", encodeHeif(image, HeifKind::Heic, 6, adobe, 12));
    write("display-p3.heic", encodeHeif(image, HeifKind::Heic, 1, {}, 0, 12));
    write("small.avif", encodeHeif(image, HeifKind::Avif));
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
    writeSeedsWhenAsked(writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // Half the program's budget: a decoder that reserves less than it then
    // takes shows up in the memory limit the fuzzer runs under.
    static MemoryBudget memory(DecoderMemoryLimit / 2);
    check(decodePictureBytes(bytes, {}, pixelCap(), nullptr, &memory));
    check(decodePictureBytes(
        bytes, [](QSize) { return QSize(120, 120); }, pixelCap(), nullptr, &memory));
    return 0;
}
