/*
 * Tells image files apart by their leading bytes and pulls colour profiles, orientation, capture
 * time and WebP dimensions out of them without decoding a pixel. The public functions go by
 * fileKindOf, then walk the file's segments, chunks or tags to the wanted piece; EXIF pieces go on
 * to the TIFF readers as a bare block. A piece that is missing or cannot be read gives an empty
 * result or orientation 1, and no state is kept between calls.
 */
#include "imaging/filemetadata.h"

#include "imaging/exiforientation.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace Orvella {

namespace {

const uchar *bytesOf(const QByteArray &data)
{
    return reinterpret_cast<const uchar *>(data.constData());
}

// The caller makes sure that four bytes are there. The casts come before the shifts because a top
// byte of 0x80 or more would not fit a signed int.
quint32 bigEndian32(const uchar *p)
{
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}

quint32 littleEndian32(const uchar *p)
{
    return quint32(p[3]) << 24 | quint32(p[2]) << 16 | quint32(p[1]) << 8 | p[0];
}

// Calls visit(type, body) for each chunk of a PNG file up to its image end,
// until visit returns false.
template<typename Visit> void forEachPngChunk(const QByteArray &data, Visit visit)
{
    const uchar *bytes = bytesOf(data);
    qsizetype at = 8;
    // A chunk takes 12 bytes besides its body: the length, the type and a checksum, which is
    // stepped over unchecked.
    while (at + 12 <= data.size()) {
        const qsizetype length = bigEndian32(bytes + at);
        const QByteArray type = data.mid(at + 4, 4);
        if (length > data.size() - at - 12 || type == "IEND")
            return;
        if (!visit(type, data.mid(at + 8, length)))
            return;
        at += 12 + length;
    }
}

// Likewise for the chunks of a WebP file (RIFF, sizes little-endian, each
// chunk padded to an even length).
template<typename Visit> void forEachWebpChunk(const QByteArray &data, Visit visit)
{
    const uchar *bytes = bytesOf(data);
    qsizetype at = 12;
    while (at + 8 <= data.size()) {
        const qsizetype length = littleEndian32(bytes + at + 4);
        if (length > data.size() - at - 8)
            return;
        if (!visit(data.mid(at, 4), data.mid(at + 8, length)))
            return;
        // The padding byte is not part of the length: a body of 5 moves on by 8 + 5 + 1 = 14.
        at += 8 + length + (length & 1);
    }
}

// zlib data inflated, refusing more than MaxIccProfileBytes.
QByteArray inflated(const QByteArray &compressed)
{
    z_stream stream {};
    if (inflateInit(&stream) != Z_OK)
        return {};
    QByteArray out;
    char chunk[16384];
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.constData()));
    stream.avail_in = uInt(compressed.size());
    int status = Z_OK;
    // A round yields up to 16384 bytes. Input that ends early makes inflate report Z_BUF_ERROR,
    // which leaves the loop without Z_STREAM_END, so a partial profile is not returned.
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(chunk, qsizetype(sizeof chunk - stream.avail_out));
        // Checked after each append, so the output passes the limit by one buffer at most. It
        // overrides Z_STREAM_END too: a profile over the limit is refused even when it ends in
        // that round.
        if (out.size() > MaxIccProfileBytes || (status == Z_BUF_ERROR && stream.avail_in == 0))
            status = Z_DATA_ERROR;
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END ? out : QByteArray();
}

QByteArray jpegIccProfile(const QByteArray &data)
{
    const uchar *bytes = bytesOf(data);
    static const char Signature[] = "ICC_PROFILE"; // with its terminating zero
    // Keyed by sequence number, so the parts join in order however the segments are arranged; a
    // repeated number replaces the earlier part.
    std::map<int, QByteArray> parts;
    int expected = 0;
    qsizetype at = 2;
    while (at + 4 <= data.size() && bytes[at] == 0xff) {
        const uchar marker = bytes[at + 1];
        if (marker == 0xff) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0xda || marker == 0xd9) // the image data begins, or ends
            break;
        const qsizetype length = bytes[at + 2] << 8 | bytes[at + 3];
        if (length < 2 || at + 2 + length > data.size())
            break;
        const qsizetype body = at + 4;
        const qsizetype bodySize = length - 2;
        if (marker == 0xe2 && bodySize > 14 && std::memcmp(bytes + body, Signature, 12) == 0) {
            const int sequence = bytes[body + 12];
            const int count = bytes[body + 13];
            if (sequence < 1 || sequence > count || (expected != 0 && count != expected))
                return {};
            expected = count;
            parts[sequence] = data.mid(body + 14, bodySize - 14);
        }
        at += 2 + length;
    }
    // Sequence numbers lie in 1..expected, so having as many parts as expected proves the set
    // complete. Parts 1 and 3 of 3 make two and are refused.
    if (expected == 0 || int(parts.size()) != expected)
        return {}; // a part is missing: the rest is no profile
    QByteArray profile;
    for (const auto &[sequence, part] : parts)
        profile += part;
    return profile;
}

QByteArray pngIccProfile(const QByteArray &data)
{
    QByteArray profile;
    forEachPngChunk(data, [&](const QByteArray &type, const QByteArray &body) {
        if (type == "IDAT")
            return false; // the profile comes before the image data
        if (type != "iCCP")
            return true;
        // A name of 1 to 79 bytes, a zero, the method (0: zlib), the data.
        const qsizetype end = body.indexOf('\0');
        // Without a zero, `end` is -1 and fails the first test. With the name "icc" the zero is at
        // 3, the method at 4 and the data starts at 5.
        if (end >= 1 && end + 2 <= body.size() && body[end + 1] == 0)
            profile = inflated(body.mid(end + 2));
        return false;
    });
    return profile;
}

QByteArray tiffIccProfile(const QByteArray &data)
{
    constexpr quint32 IccProfileTag = 34675;
    const std::optional<TiffValue> value = firstIfdTag(bytesOf(data), data.size(), IccProfileTag);
    if (!value || value->count > quint32(MaxIccProfileBytes))
        return {};
    // ifdTag counts at least one byte a value, so `count` bytes from `at` lie inside the file.
    return data.mid(value->at, value->count);
}

QByteArray webpChunk(const QByteArray &data, const char *wanted)
{
    QByteArray found;
    forEachWebpChunk(data, [&](const QByteArray &type, const QByteArray &body) {
        if (type != wanted)
            return true;
        found = body;
        return false;
    });
    return found;
}

// The prefix is compared with its length given, because a plain literal would end at the first
// zero.
QByteArray withoutExifPrefix(QByteArray block)
{
    // Some writers keep the JPEG segment's "Exif\0\0" in front of the TIFF block.
    if (block.startsWith(QByteArray("Exif\0\0", 6)))
        block.remove(0, 6);
    return block;
}

int orientationOfExifBlock(const QByteArray &block)
{
    const QByteArray tiff = withoutExifPrefix(block);
    return exifOrientationOfTiff(bytesOf(tiff), tiff.size());
}

// Unlike the search for a profile, this one goes on past IDAT, since PNG lets eXIf stand after the
// image data.
QByteArray pngExifBlock(const QByteArray &data)
{
    QByteArray exif;
    forEachPngChunk(data, [&](const QByteArray &type, const QByteArray &body) {
        if (type == "eXIf")
            exif = body;
        return exif.isEmpty();
    });
    return exif;
}

} // namespace

FileKind fileKindOf(const QByteArray &data)
{
    const uchar *bytes = bytesOf(data);
    // The start marker, then the next marker, perhaps after a few stray
    // bytes (some writers leave them; the decoder steps over them).
    if (data.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8) {
        // The loop reads `at` and `at + 1`, hence size - 1. In a long file `at` runs from 2 to 17,
        // which leaves room for 15 stray bytes.
        const qsizetype reach = std::min<qsizetype>(data.size() - 1, 2 + 16);
        for (qsizetype at = 2; at < reach; ++at) {
            if (bytes[at] == 0xff && bytes[at + 1] >= 0xc0 && bytes[at + 1] != 0xff)
                return FileKind::Jpeg;
        }
    }
    if (data.startsWith("\x89PNG\r\n\x1a\n"))
        return FileKind::Png;
    // The marks contain zeros, so their lengths are given; `*` is 42, the TIFF magic number,
    // written in either byte order.
    if (data.startsWith(QByteArray("II*\0", 4)) || data.startsWith(QByteArray("MM\0*", 4)))
        return FileKind::Tiff;
    if (data.size() >= 12 && data.startsWith("RIFF") && data.mid(8, 4) == "WEBP")
        return FileKind::WebP;
    return FileKind::Other;
}

QByteArray embeddedIccProfile(const QByteArray &data)
{
    switch (fileKindOf(data)) {
    case FileKind::Jpeg:
        return jpegIccProfile(data);
    case FileKind::Png:
        return pngIccProfile(data);
    case FileKind::Tiff:
        return tiffIccProfile(data);
    case FileKind::WebP:
        return webpChunk(data, "ICCP");
    case FileKind::Other:
        break;
    }
    return {};
}

// JPEG and TIFF files give 1 here; exifOrientation reads the orientation of a JPEG.
int containerOrientation(const QByteArray &data)
{
    switch (fileKindOf(data)) {
    case FileKind::Png:
        return orientationOfExifBlock(pngExifBlock(data));
    case FileKind::WebP:
        return orientationOfExifBlock(webpChunk(data, "EXIF"));
    default:
        return 1;
    }
}

QDateTime exifDateTaken(const QByteArray &data)
{
    QByteArray block;
    switch (fileKindOf(data)) {
    case FileKind::Jpeg:
        block = jpegExifBlock(data);
        break;
    case FileKind::Png:
        block = withoutExifPrefix(pngExifBlock(data));
        break;
    case FileKind::WebP:
        block = withoutExifPrefix(webpChunk(data, "EXIF"));
        break;
    case FileKind::Tiff:
        // A TIFF file is itself such a block, with offsets counted from its first byte.
        block = data;
        break;
    case FileKind::Other:
        return {};
    }
    return exifDateTakenOfTiff(bytesOf(block), block.size());
}

QSize webpDeclaredSize(const QByteArray &data)
{
    if (fileKindOf(data) != FileKind::WebP)
        return {};
    QSize size;
    forEachWebpChunk(data, [&](const QByteArray &type, const QByteArray &body) {
        const uchar *b = bytesOf(body);
        if (type == "VP8X" && body.size() >= 10) {
            // Each side is 24 bits, low byte first, and stored less one: 7F 07 00 is 1919, so the
            // width is 1920.
            size = QSize(
                int(b[4] | b[5] << 8 | b[6] << 16) + 1, int(b[7] | b[8] << 8 | b[9] << 16) + 1);
        } else if (type == "VP8L" && body.size() >= 5 && b[0] == 0x2f) {
            // Lossless data packs 14 bits of width less one, then 14 of height less one, so a side
            // is 16384 at most.
            const quint32 bits
                = quint32(b[1]) | quint32(b[2]) << 8 | quint32(b[3]) << 16 | quint32(b[4]) << 24;
            size = QSize(int(bits & 0x3fff) + 1, int(bits >> 14 & 0x3fff) + 1);
        } else if (type == "VP8 " && body.size() >= 10 && b[3] == 0x9d && b[4] == 0x01
            && b[5] == 0x2a) {
            // Lossy data stores the sides as they are; the top two bits of each pair hold a
            // scaling hint and are masked off.
            size = QSize(int((b[6] | b[7] << 8) & 0x3fff), int((b[8] | b[9] << 8) & 0x3fff));
        } else {
            return true; // the size comes in the first chunk that has one
        }
        return false;
    });
    return size;
}

} // namespace Orvella
