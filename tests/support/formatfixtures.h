#pragma once

#include <QByteArray>
#include <QColorSpace>
#include <QImage>

#include <utility>
#include <vector>

// Files of the further formats, made in code so each test shows what it
// feeds the loader: PNG and WebP with chunks added, TIFF written byte by
// byte (16-bit, CMYK, several pages), HEIC and AVIF through libheif.
namespace Orvella::Testing {

// A 64 × 48 picture (the loader's four quadrants, loaderfixtures.h, where
// the format keeps them; the GIF is one flat colour) in
// each format the format table (imaging/imageformats.h) names, by its
// name: "JPEG", "BMP"... Throws for a name it has no file for, so a row
// added to the table without a fixture fails its test.
QByteArray formatFixture(const QString &formatName);

// An Adobe RGB (1998) compatible profile, made with Little CMS.
QByteArray adobeRgbProfile();

// A CMYK print profile (ICC v2, inks to Lab through a table) whose colours
// are, in sRGB, each channel 255 × ((1 - ink) × (1 - black))², ink being the
// channel's complementary ink (cyan for red) from 0 to 1: far from the plain
// conversion, so a test can tell whether the profile was used.
QByteArray cmykProfile();

// Profiles that Little CMS opens (their header and tag list are sound) but
// can build no conversion from, each with what is wrong with it: a tone
// curve declaring 2³¹ entries, a tag beyond the profile's end, a CMYK table
// cut short.
std::vector<std::pair<const char *, QByteArray>> unusableIccProfiles();

// The image's sRGB pixels re-expressed in Adobe RGB (what a camera set to
// Adobe RGB stores), or in another colour space, converted by Qt's own
// colour engine.
QImage inAdobeRgb(const QImage &srgb);
QImage inColourSpace(const QImage &srgb, QColorSpace::NamedColorSpace space);

// PNG or WebP bytes with a chunk added: PNG after IHDR (iCCP from a
// profile, eXIf from an EXIF block); WebP in the extended layout (ICCP
// before, EXIF after the image data).
// The JPEG with the profile in APP2 segments right after its start, split
// into parts of at most partSize bytes as large profiles are.
QByteArray jpegWithIccProfile(const QByteArray &jpeg, const QByteArray &profile, int partSize);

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

// A HEIC whose thumbnail item is a picture of its own with its own
// orientation, as another writer may store it (libheif's own thumbnails are
// the primary scaled down); each picture keeps its alpha channel if it has one.
QByteArray heicWithThumbnail(const QImage &primary, int primaryOrientation, const QImage &thumbnail,
    int thumbnailOrientation);

// The HEIF file declaring another size in every ispe box, or in the first
// only (the primary image's, in libheif's files).
QByteArray heifDeclaringSize(
    QByteArray heif, quint32 width, quint32 height, bool firstOnly = false);

// A HEIC grid of columns × rows tiles of tileSide pixels, written box by box:
// every tile an item of its own, or one item named for every tile; all share
// one coded picture (the four quadrants), so thousands of tiles make a small
// file.
enum class GridTiles { EachAnItem, OneItemRepeated };
QByteArray heicGrid(int columns, int rows, int tileSide, GridTiles kind = GridTiles::EachAnItem);

} // namespace Orvella::Testing
