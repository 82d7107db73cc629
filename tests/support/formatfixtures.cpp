/*
 * Makes encoded picture files for testing decoders, some through the codec libraries and some byte
 * by byte, so that profiles, orientation, declared sizes and layout can be set exactly.
 * formatFixture picks a plain file by format name. The splicing functions take finished PNG, JPEG,
 * WebP or HEIF bytes and return a changed copy, so they are applied after an encoder and can be
 * fed by the profile makers. Containers written by hand carry offsets worked out from the sizes of
 * their parts, so a field added in one place has to be counted in the other. Failures that are
 * checked become exceptions, which fail the test asking for the fixture.
 */
#include "support/formatfixtures.h"

#include "support/loaderfixtures.h"

#include <QColorSpace>
#include <QtEndian>

#include <lcms2.h>
#include <libheif/heif.h>
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <vector>

namespace Orvella::Testing {

namespace {

QByteArray bigEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// Lowest byte first, keeping just the asked number of bytes: 300 in two bytes is 2C 01.
QByteArray littleEndian(quint32 value, int bytes)
{
    QByteArray out;
    for (int i = 0; i < bytes; ++i)
        out += char(value >> (8 * i));
    return out;
}

QByteArray zlibCompressed(const QByteArray &data)
{
    // compressBound gives room for the worst case; compress then replaces size with the length
    // really used, to which the array is cut.
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), '\0');
    if (::compress(reinterpret_cast<Bytef *>(out.data()), &size,
            reinterpret_cast<const Bytef *>(data.constData()), uLong(data.size()))
        != Z_OK)
        throw std::runtime_error("compress failed");
    out.resize(qsizetype(size));
    return out;
}

} // namespace

QByteArray formatFixture(const QString &formatName)
{
    const QImage image = quadrants();
    // The makers are functions, so only the requested format is encoded and a codec missing for
    // another format does no harm.
    const std::pair<const char *, std::function<QByteArray()>> makers[] = {
        { "JPEG", [&] { return encodeJpeg(image); } },
        { "BMP", [&] { return encodeWithQt(image, "bmp"); } },
        { "GIF", [] { return makeGif(64, 48, Quadrant::TopLeft, Quadrant::TopRight, false); } },
        { "PNG", [&] { return encodeWithQt(image, "png"); } },
        { "TIFF", [&] { return makeTiff({ TiffPage(image) }); } },
        { "WebP", [&] { return encodeWithQt(image, "webp"); } },
        { "HEIC", [&] { return encodeHeif(image, HeifKind::Heic); } },
        { "AVIF", [&] { return encodeHeif(image, HeifKind::Avif); } },
    };
    // The name must match exactly, including case; an unknown one throws, so a format without a
    // fixture cannot pass unnoticed.
    for (const auto &[name, make] : makers)
        if (formatName == QLatin1String(name))
            return make();
    throw std::runtime_error("no fixture for the format " + formatName.toStdString());
}

QByteArray adobeRgbProfile()
{
    const cmsCIExyY white { 0.3127, 0.3290, 1.0 };
    const cmsCIExyYTRIPLE primaries { { 0.64, 0.33, 1.0 }, { 0.21, 0.71, 1.0 },
        { 0.15, 0.06, 1.0 } };
    // The exponent is 2.19921875, slightly below 2.2.
    cmsToneCurve *gamma = cmsBuildGamma(nullptr, 563.0 / 256.0);
    // All three channels share one curve, so it is freed once, after the profile has taken what it
    // needs.
    cmsToneCurve *curves[3] = { gamma, gamma, gamma };
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(gamma);
    cmsUInt32Number size = 0;
    // The first call, without a buffer, only reports the size; the second fills the array made to
    // that size.
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray bytes(qsizetype(size), '\0');
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

QImage inColourSpace(const QImage &srgb, QColorSpace::NamedColorSpace space)
{
    QImage image = srgb.convertToFormat(QImage::Format_RGB32);
    // The conversion needs to know what the numbers mean now, so the image is declared sRGB first.
    // Afterwards the declaration is removed while the converted numbers stay, leaving it to the
    // caller to attach a profile.
    image.setColorSpace(QColorSpace::SRgb);
    image.convertToColorSpace(space);
    image.setColorSpace(QColorSpace());
    return image;
}

QImage inAdobeRgb(const QImage &srgb)
{
    return inColourSpace(srgb, QColorSpace::AdobeRgb);
}

QByteArray pngWithChunk(const QByteArray &png, const QByteArray &type, const QByteArray &body)
{
    // The checksum covers the type and the body but not the length, so these two are joined before
    // it is taken.
    const QByteArray typed = type + body;
    const quint32 crc
        = quint32(crc32(0, reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size())));
    // IHDR has 13 bytes of data plus 12 for length, type and checksum, so the new chunk goes in at
    // byte 33. That is ahead of any palette or picture data, where a colour profile has to stand.
    const qsizetype afterHeader = 8 + 12 + 13; // signature, IHDR
    return png.left(afterHeader) + bigEndian32(quint32(body.size())) + typed + bigEndian32(crc)
        + png.mid(afterHeader);
}

QByteArray jpegWithIccProfile(const QByteArray &jpeg, const QByteArray &profile, int partSize)
{
    QByteArray segments;
    // Rounds up: 100 bytes in parts of 40 make three segments of 40, 40 and 20 bytes. An empty
    // profile makes none and the JPEG comes back unchanged. The count is stored in one byte, so
    // there can be at most 255 parts.
    const int count = int((profile.size() + partSize - 1) / partSize);
    for (int i = 0; i < count; ++i) {
        const QByteArray part = profile.mid(qsizetype(i) * partSize, partSize);
        // Two bytes for the length itself and 14 for the identifier, part number and part count: a
        // part of 40 bytes gives 56. The field has 16 bits, which limits partSize to 65519. Parts
        // are numbered from 1.
        const int length = int(2 + 14 + part.size());
        segments += QByteArray("\xff\xe2", 2) + char(length >> 8) + char(length)
            + QByteArray("ICC_PROFILE\0", 12) + char(i + 1) + char(count) + part;
    }
    return jpeg.left(2) + segments + jpeg.mid(2);
}

// Compresses one row at a time, so even a huge declared size needs little memory beyond the
// compressed bytes. The same pattern restarts on every row and must not be empty, since its length
// is a divisor.
QByteArray flatPng(
    int width, int height, int colourType, int bitDepth, bool interlaced, const QByteArray &pattern)
{
    // Colour types 2, 4 and 6 are RGB, grey with alpha, and RGB with alpha; the remaining ones
    // have a single channel.
    const int channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
    z_stream stream {};
    deflateInit(&stream, Z_BEST_SPEED);
    QByteArray compressed;
    std::vector<Bytef> out(1 << 16);
    // A completely filled output buffer may mean that more is waiting, so deflate is called again
    // until it leaves some room.
    auto feed = [&](const QByteArray &bytes, int flush) {
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
        stream.avail_in = uInt(bytes.size());
        do {
            stream.next_out = out.data();
            stream.avail_out = uInt(out.size());
            deflate(&stream, flush);
            compressed.append(reinterpret_cast<const char *>(out.data()),
                qsizetype(out.size() - stream.avail_out));
        } while (stream.avail_out == 0);
    };
    // Adam7's passes (first column, first row, steps), or one pass of every pixel.
    const int passes[7][4] = { { 0, 0, 8, 8 }, { 4, 0, 8, 8 }, { 0, 4, 4, 8 }, { 2, 0, 4, 4 },
        { 0, 2, 2, 4 }, { 1, 0, 2, 2 }, { 0, 1, 1, 2 } };
    const int whole[1][4] = { { 0, 0, 1, 1 } };
    const auto *pass = interlaced ? passes : whole;
    for (int p = 0; p < (interlaced ? 7 : 1); ++p) {
        // Counts the columns a pass touches, rounded up. The second pass starts at column 4 in
        // steps of 8: a width of 5 gives one column, a width of 4 none. A pass without columns
        // must add nothing, not even filter bytes.
        const int columns
            = width > pass[p][0] ? (width - pass[p][0] + pass[p][2] - 1) / pass[p][2] : 0;
        if (columns == 0)
            continue;
        // Pixels narrower than a byte are packed and the row is rounded up: five one-bit pixels
        // take one byte.
        const qsizetype rowBytes = (qsizetype(columns) * channels * bitDepth + 7) / 8;
        // The leading zero says that the row is unfiltered. One repetition more than the quotient
        // is enough to cover the row, and the excess is cut off.
        QByteArray row = QByteArray(1, '\0') + pattern.repeated(rowBytes / pattern.size() + 1);
        row.truncate(rowBytes + 1);
        for (int y = pass[p][1]; y < height; y += pass[p][3])
            feed(row, Z_NO_FLUSH);
    }
    // Ends the stream and drains what zlib still holds back; without it the data would stop in the
    // middle.
    feed(QByteArray(), Z_FINISH);
    deflateEnd(&stream);

    auto chunk = [](const QByteArray &type, const QByteArray &body) {
        const QByteArray typed = type + body;
        const quint32 crc = quint32(
            crc32(0, reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size())));
        return bigEndian32(quint32(body.size())) + typed + bigEndian32(crc);
    };
    const QByteArray header = bigEndian32(quint32(width)) + bigEndian32(quint32(height))
        + char(bitDepth) + char(colourType) + '\0' + '\0' + char(interlaced ? 1 : 0);
    QByteArray idat;
    // Splits the stream into chunks of at most 1 MiB; a PNG reader joins consecutive IDAT chunks
    // into one stream again.
    for (qsizetype at = 0; at < compressed.size(); at += 1 << 20)
        idat += chunk("IDAT", compressed.mid(at, 1 << 20));
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + idat
        + chunk("IEND", QByteArray());
}

QByteArray pngWithIccProfile(const QByteArray &png, const QByteArray &profile)
{
    // Seven bytes take in the profile's name, its closing zero and the compression method 0, which
    // stands for zlib.
    return pngWithChunk(png, "iCCP", QByteArray("photo\0\0", 7) + zlibCompressed(profile));
}

QByteArray webpWithChunks(const QByteArray &webp, const QByteArray &icc, const QByteArray &exif)
{
    // Simple layout: "RIFF" size "WEBP", then one VP8 or VP8L chunk.
    const QByteArray image = webp.mid(12);
    const QByteArray fourcc = image.left(4);
    // Skips the chunk's name and size, so p points to its data.
    const uchar *p = reinterpret_cast<const uchar *>(image.constData()) + 8;
    int width, height;
    if (fourcc == "VP8L") {
        // Lossless data has a signature byte, then width and height, each less one, in 14 bits: 64
        // by 48 is stored as 63 and 47.
        const quint32 bits
            = quint32(p[1]) | quint32(p[2]) << 8 | quint32(p[3]) << 16 | quint32(p[4]) << 24;
        width = int(bits & 0x3fff) + 1;
        height = int((bits >> 14) & 0x3fff) + 1;
    } else {
        // Lossy data has a three-byte frame tag and a three-byte start code first. The upper two
        // bits of each size are a scaling hint and are masked off.
        width = (p[6] | p[7] << 8) & 0x3fff;
        height = (p[8] | p[9] << 8) & 0x3fff;
    }
    auto chunk = [](const char *type, const QByteArray &body) {
        // The size leaves out the padding byte that an odd body gets, as RIFF requires.
        QByteArray out = QByteArray(type) + littleEndian(quint32(body.size()), 4) + body;
        if (body.size() % 2)
            out += '\0';
        return out;
    };
    // The flags announce the optional chunks and must agree with those added below.
    const char flags = char((icc.isEmpty() ? 0 : 0x20) | (exif.isEmpty() ? 0 : 0x08));
    // The canvas size is stored less one in 24 bits, which is why the picture's own size had to be
    // read first.
    QByteArray body = chunk("VP8X",
        QByteArray(1, flags) + QByteArray(3, '\0') + littleEndian(quint32(width - 1), 3)
            + littleEndian(quint32(height - 1), 3));
    // The format fixes the order: the profile before the picture data, EXIF after it.
    if (!icc.isEmpty())
        body += chunk("ICCP", icc);
    body += image;
    if (!exif.isEmpty())
        body += chunk("EXIF", exif);
    // The RIFF size counts the four letters after it and all chunks, but not its own field or the
    // name before it.
    return "RIFF" + littleEndian(quint32(body.size() + 4), 4) + "WEBP" + body;
}

// A big-endian TIFF block with one directory entry and no "Exif" prefix. The orientation is a
// 16-bit value; the six zeros fill up its field and say that no further directory follows.
QByteArray exifBlock(int orientation)
{
    return QByteArray("MM\0*\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01", 18) + QByteArray(1, '\0')
        + char(orientation) + QByteArray(6, '\0');
}

// Each page is written as its directory, then values too long for an entry, then one uncompressed
// strip. The directory must name places further on, so all sizes are settled before its bytes are
// made.
QByteArray makeTiff(const QList<TiffPage> &pages)
{
    QByteArray file("II*\0", 4);
    file += littleEndian(8, 4);
    for (int page = 0; page < pages.size(); ++page) {
        const TiffPage &p = pages[page];
        // The image's own format decides the depth: only Format_RGBA64 is stored with 16 bits per
        // channel, and CMYK does not apply to it.
        const bool sixteen = p.image.format() == QImage::Format_RGBA64;
        const int samples = p.cmyk ? 4 : 3;
        const int bits = sixteen ? 16 : 8;
        QByteArray pixels;
        for (int y = 0; y < p.image.height(); ++y) {
            for (int x = 0; x < p.image.width(); ++x) {
                if (sixteen) {
                    const QRgba64 c = p.image.pixelColor(x, y).rgba64();
                    for (quint16 v : { c.red(), c.green(), c.blue() })
                        pixels += littleEndian(v, 2);
                } else {
                    const QRgb c = p.image.pixel(x, y);
                    if (p.cmyk) {
                        // The inks are the inverse of the colour, with no black: pure red becomes
                        // 0, 255, 255, 0.
                        for (int v : { 255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c), 0 })
                            pixels += char(v);
                    } else {
                        for (int v : { qRed(c), qGreen(c), qBlue(c) })
                            pixels += char(v);
                    }
                }
            }
        }
        struct Entry
        {
            quint16 tag, type;
            quint32 count;
            QByteArray value; // the bytes of the value, inline when four or fewer
        };
        const quint16 Short = 3, Long = 4, Undefined = 7;
        // Entries must stand in ascending order of tag, so an optional one has to be inserted at
        // its place and not simply at the end.
        QList<Entry> entries {
            { 256, Long, 1, littleEndian(quint32(p.image.width()), 4) },
            { 257, Long, 1, littleEndian(quint32(p.image.height()), 4) },
            { 258, Short, quint32(samples), littleEndian(bits, 2).repeated(samples) },
            { 259, Short, 1, littleEndian(1, 2) },
            { 262, Short, 1, littleEndian(p.cmyk ? 5 : 2, 2) },
            { 273, Long, 1, {} }, // the strip's offset, filled in below
        };
        if (p.orientation != 1)
            entries.append({ 274, Short, 1, littleEndian(quint32(p.orientation), 2) });
        entries.append({ 277, Short, 1, littleEndian(quint32(samples), 2) });
        entries.append({ 278, Long, 1, littleEndian(quint32(p.image.height()), 4) });
        entries.append({ 279, Long, 1, littleEndian(quint32(pixels.size()), 4) });
        entries.append({ 284, Short, 1, littleEndian(1, 2) });
        if (!p.icc.isEmpty())
            entries.append({ 34675, Undefined, quint32(p.icc.size()), p.icc });

        const qsizetype ifdAt = file.size();
        // A plain RGB page has ten entries, making 126 bytes. Starting at 8, with 6 bytes for the
        // three bit depths, its pixels begin at 140.
        const qsizetype ifdSize = 2 + 12 * entries.size() + 4;
        QByteArray extra; // values longer than four bytes, after the IFD
        // Adds up the long values with the same rounding to even lengths that the writing loop
        // uses; if the two differed, the strip's offset would miss the pixels.
        qsizetype pixelsAt = ifdAt + ifdSize;
        for (const Entry &e : entries)
            if (e.value.size() > 4)
                pixelsAt += e.value.size() + (e.value.size() % 2);
        QByteArray ifd = littleEndian(quint32(entries.size()), 2);
        // Works on a copy of each entry, so the strip's offset can be put in without changing the
        // list.
        for (Entry e : entries) {
            if (e.tag == 273)
                e.value = littleEndian(quint32(pixelsAt), 4);
            ifd += littleEndian(e.tag, 2) + littleEndian(e.type, 2) + littleEndian(e.count, 4);
            if (e.value.size() <= 4) {
                ifd += e.value + QByteArray(4 - e.value.size(), '\0');
            } else {
                // A long value is replaced by its position in the file: after this directory and
                // the long values already collected.
                ifd += littleEndian(quint32(ifdAt + ifdSize + extra.size()), 4);
                extra += e.value;
                if (e.value.size() % 2)
                    extra += '\0';
            }
        }
        const bool last = page == pages.size() - 1;
        // Directories start at even offsets. For a 64 by 48 RGB page with pixels at 140, the next
        // one is at 140 + 9216 = 9356.
        const qsizetype nextAt = pixelsAt + pixels.size() + (pixels.size() % 2);
        ifd += littleEndian(last ? 0 : quint32(nextAt), 4);
        file += ifd + extra + pixels;
        if (pixels.size() % 2)
            file += '\0';
    }
    return file;
}

namespace {

// The library may deliver the file in several pieces, so each is appended to the array passed as
// target.
heif_error writeToArray(heif_context *, const void *data, size_t size, void *target)
{
    static_cast<QByteArray *>(target)->append(static_cast<const char *>(data), qsizetype(size));
    return heif_error { heif_error_Ok, heif_suberror_Unspecified, "" };
}

void check(const heif_error &error)
{
    if (error.code != heif_error_Ok)
        throw std::runtime_error(error.message);
}

} // namespace

namespace {

// The image as libheif's input: RGB, or RGBA when it has an alpha channel
// (which libheif stores as an image of its own).
heif_image *heifImageOf(const QImage &source)
{
    const bool alpha = source.hasAlphaChannel();
    const QImage rgb
        = source.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    heif_image *image = nullptr;
    check(heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB,
        alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, &image));
    check(heif_image_add_plane(image, heif_channel_interleaved, rgb.width(), rgb.height(), 8));
    int stride = 0;
    // The library chooses its own row length, which may exceed the pixels' width, so rows are
    // copied singly and not as one block. The caller releases the image.
    uint8_t *plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(plane + qsizetype(y) * stride, rgb.constScanLine(y),
            size_t(rgb.width()) * (alpha ? 4 : 3));
    return image;
}

} // namespace

QByteArray encodeHeif(const QImage &source, HeifKind kind, int orientation, const QByteArray &icc,
    int thumbnailSide, int nclxPrimaries)
{
    heif_context *context = heif_context_alloc();
    heif_image *image = heifImageOf(source);
    if (!icc.isEmpty())
        check(heif_image_set_raw_color_profile(image, "prof", icc.constData(), size_t(icc.size())));
    // Zero means that no coded colour description is written. Otherwise only the primaries vary,
    // while transfer curve, matrix and range stay fixed.
    if (nclxPrimaries != 0) {
        heif_color_profile_nclx *nclx = heif_nclx_color_profile_alloc();
        check(heif_nclx_color_profile_set_color_primaries(nclx, uint16_t(nclxPrimaries)));
        check(heif_nclx_color_profile_set_transfer_characteristics(
            nclx, heif_transfer_characteristic_IEC_61966_2_1));
        check(heif_nclx_color_profile_set_matrix_coefficients(
            nclx, heif_matrix_coefficients_ITU_R_BT_601_6));
        nclx->full_range_flag = 1;
        check(heif_image_set_nclx_color_profile(image, nclx));
        heif_nclx_color_profile_free(nclx);
    }
    heif_encoder *encoder = nullptr;
    check(heif_context_get_encoder_for_format(
        context, kind == HeifKind::Heic ? heif_compression_HEVC : heif_compression_AV1, &encoder));
    check(heif_encoder_set_lossy_quality(encoder, 90));
    heif_encoding_options *options = heif_encoding_options_alloc();
    // The orientation uses the EXIF numbers 1 to 8. It is recorded as a property beside the
    // picture; the coded pixels are not turned.
    options->image_orientation = heif_orientation(orientation);
    // libheif leaves the nclx box out unless told not to.
    options->macOS_compatibility_workaround_no_nclx_profile = nclxPrimaries == 0;
    heif_image_handle *handle = nullptr;
    check(heif_context_encode_image(context, image, encoder, options, &handle));
    if (thumbnailSide > 0) {
        heif_image_handle *thumbnail = nullptr;
        // For a picture already smaller than the asked size the library makes no thumbnail and
        // leaves the handle null, hence the test before its release.
        check(heif_context_encode_thumbnail(
            context, image, handle, encoder, options, thumbnailSide, &thumbnail));
        if (thumbnail)
            heif_image_handle_release(thumbnail);
    }
    QByteArray bytes;
    heif_writer writer { 1, writeToArray };
    check(heif_context_write(context, &writer, &bytes));
    heif_image_handle_release(handle);
    heif_encoding_options_free(options);
    heif_encoder_release(encoder);
    heif_image_release(image);
    heif_context_free(context);
    return bytes;
}

// Codes both pictures as separate items and then links them, so the thumbnail can differ from the
// main picture in content and orientation. encodeHeif, in contrast, derives its thumbnail from the
// main picture.
QByteArray heicWithThumbnail(const QImage &primary, int primaryOrientation, const QImage &thumbnail,
    int thumbnailOrientation)
{
    heif_context *context = heif_context_alloc();
    heif_encoder *encoder = nullptr;
    check(heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder));
    check(heif_encoder_set_lossy_quality(encoder, 90));
    heif_encoding_options *options = heif_encoding_options_alloc();
    options->macOS_compatibility_workaround_no_nclx_profile = 1;
    heif_image_handle *handles[2] = {};
    const std::pair<const QImage *, int> parts[2]
        = { { &primary, primaryOrientation }, { &thumbnail, thumbnailOrientation } };
    for (int i = 0; i < 2; ++i) {
        heif_image *image = heifImageOf(*parts[i].first);
        // Both encodings share one options object, so the orientation must be set anew before
        // each.
        options->image_orientation = heif_orientation(parts[i].second);
        check(heif_context_encode_image(context, image, encoder, options, &handles[i]));
        heif_image_release(image);
    }
    check(heif_context_set_primary_image(context, handles[0]));
    // libheif 1.15 takes these two the other way round from what its header says.
    check(heif_context_assign_thumbnail(context, handles[1], handles[0]));
    QByteArray bytes;
    heif_writer writer { 1, writeToArray };
    check(heif_context_write(context, &writer, &bytes));
    for (heif_image_handle *handle : handles)
        heif_image_handle_release(handle);
    heif_encoding_options_free(options);
    heif_encoder_release(encoder);
    heif_context_free(context);
    return bytes;
}

QByteArray heifDeclaringSize(QByteArray heif, quint32 width, quint32 height, bool firstOnly)
{
    // ispe: size, "ispe", version and flags (4 bytes), width, height.
    qsizetype at = heif.indexOf("ispe");
    if (at < 0)
        throw std::runtime_error("no ispe box");
    // Version and flags follow the four letters, so width is at 8 and height at 12 from them.
    // Overwriting in place keeps the file's length and every offset valid, while the coded picture
    // keeps its real size. With firstOnly the loop ends after one box.
    for (; at >= 0; at = firstOnly ? -1 : heif.indexOf("ispe", at + 4)) {
        std::memcpy(heif.data() + at + 8, bigEndian32(width).constData(), 4);
        std::memcpy(heif.data() + at + 12, bigEndian32(height).constData(), 4);
    }
    return heif;
}

namespace {

// Fills the table of cmykProfile: each grid point's ink (0..65535) to the
// Lab, in the profile connection space's encoding, of its sRGB colour.
int sampleCmyk(const cmsUInt16Number in[], cmsUInt16Number out[], void *toLab)
{
    // This is the share of light that the black ink lets through: 1 without black, 0 at full
    // black, whatever the other inks are.
    const double black = 1.0 - in[3] / 65535.0;
    cmsUInt16Number rgb[3];
    for (int c = 0; c < 3; ++c) {
        const double light = (1.0 - in[c] / 65535.0) * black;
        // Squaring darkens the middle tones: half-strength ink without black leaves light at 0.5
        // and gives about 16384 of 65535.
        rgb[c] = cmsUInt16Number(std::lround(65535.0 * light * light));
    }
    cmsDoTransform(static_cast<cmsHTRANSFORM>(toLab), rgb, out, 1);
    // A result other than zero tells Little CMS to go on with the next grid point.
    return TRUE;
}

} // namespace

QByteArray cmykProfile()
{
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE lab = cmsCreateLab2Profile(nullptr);
    // The table must hold Lab in the older encoding, because the profile is declared as version
    // 2.4 below.
    cmsHTRANSFORM toLab = cmsCreateTransform(
        srgb, TYPE_RGB_16, lab, TYPE_LabV2_16, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(profile, 2.4);
    cmsSetDeviceClass(profile, cmsSigOutputClass);
    cmsSetColorSpace(profile, cmsSigCmykData);
    cmsSetPCS(profile, cmsSigLabData);
    // Identity curves around the table: the layout a table tag needs.
    cmsPipeline *pipeline = cmsPipelineAlloc(nullptr, 4, 3);
    // Seventeen steps for each of four inks give 83521 grid points, each with three Lab values.
    cmsStage *table = cmsStageAllocCLut16bit(nullptr, 17, 4, 3, nullptr);
    // The chain stops at the first failure and leaves made false, yet the cleanup below still
    // runs. The pipeline takes over the stages put into it, in the order curves, table, curves,
    // and frees them with itself.
    bool made = toLab && pipeline && table && cmsStageSampleCLut16bit(table, sampleCmyk, toLab, 0)
        && cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, 4, nullptr))
        && cmsPipelineInsertStage(pipeline, cmsAT_END, table)
        && cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr))
        && cmsWriteTag(profile, cmsSigAToB0Tag, pipeline);
    cmsUInt32Number size = 0;
    // When an earlier step failed, size stays 0 and neither call is made, so the array is merely
    // empty until the exception below.
    made = made && cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray bytes(qsizetype(size), '\0');
    made = made && cmsSaveProfileToMem(profile, bytes.data(), &size);
    if (pipeline)
        cmsPipelineFree(pipeline);
    cmsCloseProfile(profile);
    if (toLab)
        cmsDeleteTransform(toLab);
    cmsCloseProfile(lab);
    cmsCloseProfile(srgb);
    // Thrown only after all handles are closed, so a failure leaves nothing allocated by this
    // function's library calls behind.
    if (!made)
        throw std::runtime_error("test fixture: the CMYK profile could not be made");
    return bytes;
}

namespace {

// The offset and size of a tag of an ICC profile; offset 0 when absent.
struct TagEntry
{
    // Where the tag's line in the tag list starts, as opposed to offset, which is where its data
    // lies; changing the declared offset needs the former.
    qsizetype entryAt = 0;
    quint32 offset = 0;
    quint32 size = 0;
};

TagEntry findTag(const QByteArray &profile, const char *signature)
{
    // The tag count follows the 128-byte header. From 132 on, each tag has 12 bytes: signature,
    // data offset and size. Offset 0 can stand for "absent" because the header occupies that
    // place.
    const quint32 count = qFromBigEndian<quint32>(profile.constData() + 128);
    for (quint32 i = 0; i < count; ++i) {
        const qsizetype at = 132 + qsizetype(i) * 12;
        if (profile.mid(at, 4) == signature)
            return { at, qFromBigEndian<quint32>(profile.constData() + at + 4),
                qFromBigEndian<quint32>(profile.constData() + at + 8) };
    }
    return {};
}

} // namespace

// Profiles that Little CMS opens (their header and tag list are sound) but
// can build no conversion from.
std::vector<std::pair<const char *, QByteArray>> unusableIccProfiles()
{
    const QByteArray good = adobeRgbProfile();
    const TagEntry red = findTag(good, "rTRC");
    // The replacement below writes 12 bytes (type, reserved bytes, entry count), so the tag must
    // be at least that long or its neighbour would be overwritten.
    if (red.offset == 0 || red.size < 12)
        throw std::runtime_error("test fixture: the profile has no red tone curve");

    QByteArray hugeCurve = good;
    // A table curve declaring 2³¹ entries.
    hugeCurve.replace(qsizetype(red.offset), 12, QByteArray("curv\0\0\0\0\x80\0\0\0", 12));

    QByteArray offsetOutside = good;
    // Only the offset in the tag list changes. It points about 2 GiB into the file, while the
    // tag's data stays where it was.
    qToBigEndian<quint32>(0x7ffffff0, offsetOutside.data() + red.entryAt + 4);

    QByteArray cutTable = cmykProfile();
    const TagEntry table = findTag(cutTable, "A2B0");
    // The size of 64 makes sure that a cut after 48 bytes really removes part of the table.
    if (table.offset == 0 || table.size < 64)
        throw std::runtime_error("test fixture: the CMYK profile has no table");
    // The table's tag keeps its declared size, but its data ends early.
    cutTable.truncate(qsizetype(table.offset) + 48);
    // The header starts with the profile's size, which is brought in line with the shortened bytes
    // so that only the table's tag contradicts them.
    qToBigEndian<quint32>(quint32(cutTable.size()), cutTable.data());

    return { { "a tone curve of 2^31 entries", hugeCurve },
        { "a tag beyond the profile's end", offsetOutside },
        { "a CMYK table cut short", cutTable } };
}

} // namespace Orvella::Testing

namespace Orvella::Testing {

namespace {

QByteArray bigEndian16(quint32 value)
{
    return QByteArray(1, char(value >> 8)) + char(value);
}

QByteArray box(const char *type, const QByteArray &body)
{
    // A box's size includes its own eight bytes of size and type: a body of 16 bytes gives 24.
    return bigEndian32(quint32(8 + body.size())) + QByteArray(type, 4) + body;
}

QByteArray fullBox(const char *type, int version, const QByteArray &body)
{
    // The version takes the top byte and the flags, here zero, the lower three.
    return box(type, bigEndian32(quint32(version) << 24) + body);
}

// The whole box of that type (size and type included) found first in the bytes.
QByteArray firstBox(const QByteArray &file, const char *type)
{
    const qsizetype at = file.indexOf(QByteArray(type, 4));
    // The size stands in the four bytes before the type, so a match any earlier could not be a
    // box.
    if (at < 4)
        throw std::runtime_error("box not found");
    return file.mid(at - 4, qFromBigEndian<quint32>(file.constData() + at - 4));
}

} // namespace

QByteArray heicGrid(int columns, int rows, int tileSide, GridTiles kind)
{
    // One tile coded by libheif; its configuration and coded bytes are
    // shared by every tile of the grid.
    const QByteArray tile = encodeHeif(quadrants(tileSide, tileSide), HeifKind::Heic);
    const QByteArray hvcC = firstBox(tile, "hvcC");
    // Drops the size and type of the data box and keeps only the coded bytes.
    const QByteArray coded = firstBox(tile, "mdat").mid(8);
    const quint32 tiles = quint32(columns) * quint32(rows);
    // For 3 columns and 2 rows there are either six tile items, all pointing at the same bytes,
    // and the grid is item 7, or one item referred to six times, and the grid is item 2.
    const quint32 tileItems = kind == GridTiles::EachAnItem ? tiles : 1;
    const quint32 gridId = tileItems + 1;
    // Item numbers and the tile count are written in 16 bits, and rows and columns are stored less
    // one in a byte, so 256 is the largest that fits.
    if (gridId > 0xffff || tiles > 0xffff || columns > 256 || rows > 256)
        throw std::runtime_error("too many tiles for this fixture");
    // Version and flags are zero, the latter choosing 16-bit fields for the output size; both
    // products must therefore stay below 65536.
    const QByteArray grid = QByteArray(1, '\0') + char(0) + char(rows - 1) + char(columns - 1)
        + bigEndian16(quint32(columns * tileSide)) + bigEndian16(quint32(rows * tileSide));

    // The item locations are offsets from the start of the file and so depend on the length of
    // this very box. It is built twice: once with 0 to measure it, once with the real position.
    // All offsets take four bytes, so both have the same length.
    auto meta = [&](quint32 mdatData) {
        QByteArray infos, locations, associations, references;
        for (quint32 id = 1; id <= gridId; ++id) {
            const bool isGrid = id == gridId;
            infos += fullBox("infe", 2,
                bigEndian16(id) + bigEndian16(0) + QByteArray(isGrid ? "grid" : "hvc1", 4)
                    + QByteArray(1, '\0'));
            // The grid's description first in the data, then the one coded tile.
            locations += bigEndian16(id) + bigEndian16(0) + bigEndian16(1)
                + bigEndian32(isGrid ? mdatData : mdatData + quint32(grid.size()))
                + bigEndian32(quint32(isGrid ? grid.size() : coded.size()));
            // Properties are numbered from 1 in the order they have in the ipco box. The grid uses
            // number 3, the full size; a tile uses 1, the decoder configuration marked as
            // essential by the top bit (0x81), and 2, the tile size.
            associations += bigEndian16(id)
                + (isGrid ? QByteArray("\x01\x03", 2) : QByteArray("\x02\x81\x02", 3));
        }
        for (quint32 tile = 0; tile < tiles; ++tile)
            references += bigEndian16(kind == GridTiles::EachAnItem ? tile + 1 : 1);
        const QByteArray properties = box("ipco",
            hvcC
                + fullBox(
                    "ispe", 0, bigEndian32(quint32(tileSide)) + bigEndian32(quint32(tileSide)))
                + fullBox("ispe", 0,
                    bigEndian32(quint32(columns * tileSide))
                        + bigEndian32(quint32(rows * tileSide))));
        // The grid is declared the primary item, so a reader shows the assembled picture and not a
        // tile. The 0x44 in the location box announces four-byte offsets and lengths, matching the
        // fields written above.
        return fullBox("meta", 0,
            fullBox("hdlr", 0, bigEndian32(0) + "pict" + QByteArray(13, '\0'))
                + fullBox("pitm", 0, bigEndian16(gridId))
                + fullBox("iinf", 0, bigEndian16(gridId) + infos)
                + fullBox(
                    "iref", 0, box("dimg", bigEndian16(gridId) + bigEndian16(tiles) + references))
                + box("iprp", properties + fullBox("ipma", 0, bigEndian32(gridId) + associations))
                + fullBox("iloc", 0, QByteArray("\x44\x00", 2) + bigEndian16(gridId) + locations));
    };
    const QByteArray ftyp = box("ftyp", QByteArray("heic\0\0\0\0mif1heic", 16));
    // The data starts after the file type box, the measured meta box and the eight bytes that head
    // the data box itself.
    const quint32 mdatData = quint32(ftyp.size() + meta(0).size() + 8);
    return ftyp + meta(mdatData) + box("mdat", grid + coded);
}

} // namespace Orvella::Testing
