// Colour profiles come inside photos from anywhere: arbitrary bytes are
// taken as an ICC profile and go through what the loader does with one
// (Little CMS opening it, building a conversion, converting RGB and CMYK
// pixels). Besides the sanitizers, it checks that a conversion leaves every
// pixel opaque.
// ORVELLA_FUZZ_WRITE_SEEDS=<folder> writes seed profiles there and exits.
#include "common/filewriting.h"
#include "imaging/colourprofile.h"
#include "imaging/picture.h"

#include "fuzzseeds.h"
#include "support/formatfixtures.h"

#include <QDir>
#include <QImage>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace Orvella;
using namespace Orvella::Testing;

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "colourprofile_fuzz: %s\n", what);
    std::abort();
}

void writeSeeds(const QString &folder)
{
    QDir().mkpath(folder);
    const ColourPrimaries p3 { 0.680, 0.320, 0.265, 0.690, 0.150, 0.060, 0.3127, 0.3290 };
    const struct
    {
        const char *name;
        QByteArray profile;
    } seeds[] = {
        { "adobe-rgb.icc", adobeRgbProfile() },
        { "cmyk-table.icc", cmykProfile() },
        { "display-p3-linear.icc", iccProfileOf(p3, ToneCurve::Linear) },
        { "display-p3-bt709.icc", iccProfileOf(p3, ToneCurve::Bt709) },
    };
    for (const auto &seed : seeds)
        if (seed.profile.isEmpty()
            || !writeWholeFile(QDir(folder).filePath(QString::fromLatin1(seed.name)), seed.profile))
            fail("cannot write a seed");
}

QImage testPixels(QImage::Format format)
{
    QImage image(16, 4, format);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(x * 17, y * 85, 255 - x * 17, 255 - y * 60));
    return image;
}

void checkOpaque(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 255)
                fail("a converted pixel is not opaque");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    writeSeedsWhenAsked(writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray profile(reinterpret_cast<const char *>(data), qsizetype(size));
    QImage rgb = testPixels(PixelFormat);
    if (changesColours(profile)) {
        convertToSrgb(rgb, profile);
        checkOpaque(rgb);
    }
    const QImage inks = testPixels(QImage::Format_RGBA8888);
    for (const bool inverted : { false, true }) {
        const QImage converted = cmykToSrgb(inks, profile, inverted);
        if (!converted.isNull())
            checkOpaque(converted);
    }
    return 0;
}
