#pragma once

#include <QByteArray>
#include <QColorSpace>
#include <QImage>

#include <utility>

// Files of the further formats, made in code so each test shows what it
// feeds the loader: PNG and WebP with chunks added, TIFF written byte by
// byte (16-bit, CMYK, several pages), HEIC and AVIF through libheif.
namespace Orvella::Testing {

// An Adobe RGB (1998) compatible profile, made with Little CMS.
QByteArray adobeRgbProfile();

// The image's sRGB pixels re-expressed in Adobe RGB (what a camera set to
// Adobe RGB stores), or in another colour space, converted by Qt's own
// colour engine.
QImage inAdobeRgb(const QImage &srgb);
QImage inColourSpace(const QImage &srgb, QColorSpace::NamedColorSpace space);

// PNG or WebP bytes with a chunk added: PNG after IHDR (iCCP from a
// profile, eXIf from an EXIF block); WebP in the extended layout (ICCP
// before, EXIF after the image data).
QByteArray pngWithIccProfile(const QByteArray &png, const QByteArray &profile);
QByteArray pngWithChunk(const QByteArray &png, const QByteArray &type, const QByteArray &body);
QByteArray webpWithChunks(const QByteArray &webp, const QByteArray &icc, const QByteArray &exif);

// A PNG of one flat colour written byte by byte: colour type and bit depth
// as given, Adam7-interlaced when asked, each row's bytes `pattern` repeated
// (one pixel's bytes, or a byte of packed samples below eight bits), no
// filter. Deflated while it is written, so a huge picture is quick to make
// and small (16384 × 16384 RGBA zeros: about 1 MB).
QByteArray flatPng(int width, int height, int colourType, int bitDepth, bool interlaced,
    const QByteArray &pattern);

// An EXIF block (a TIFF header and one IFD) holding only the orientation.
QByteArray exifBlock(int orientation);

// An uncompressed little-endian TIFF, one page per image: 8-bit RGB from
// RGB32 images, 16-bit RGB from RGBA64 ones; cmyk writes 8-bit CMYK
// (ink = 255 - the RGB value, no black) instead.
struct TiffPage
{
    TiffPage(QImage image, bool cmyk = false, int orientation = 1, QByteArray icc = {})
        : image(std::move(image))
        , cmyk(cmyk)
        , orientation(orientation)
        , icc(std::move(icc))
    { }

    QImage image;
    bool cmyk;
    int orientation;
    QByteArray icc;
};
QByteArray makeTiff(const QList<TiffPage> &pages);

// HEIC (HEVC) or AVIF (AV1) through libheif, at quality 90, with the given
// orientation stored as the file's rotation/mirroring, an ICC profile when
// given, and a thumbnail image of that longer side when it is not 0; with
// nclxPrimaries, nclx colour information of those primaries (12: Display
// P3) and sRGB's tone curve instead of a profile.
enum class HeifKind { Heic, Avif };
QByteArray encodeHeif(const QImage &image, HeifKind kind, int orientation = 1,
    const QByteArray &icc = {}, int thumbnailSide = 0, int nclxPrimaries = 0);

// The HEIF file declaring another size in every ispe box.
QByteArray heifDeclaringSize(QByteArray heif, quint32 width, quint32 height);

} // namespace Orvella::Testing
