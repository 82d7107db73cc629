/*
 * Compresses an image to JPEG in memory, and separately splices an orientation block into JPEG
 * bytes that already exist, without decoding them.
 */
#include "jpeg.h"

#include <turbojpeg.h>

namespace Orvella::SampleMaker {

QByteArray encodeJpeg(const QImage &rgbx, int quality, Error *error)
{
    tjhandle encoder = tjInitCompress();
    if (!encoder) {
        *error = QStringLiteral("TurboJPEG: %1").arg(QString::fromUtf8(tjGetErrorStr2(nullptr)));
        return {};
    }
    // TurboJPEG allocates this buffer itself, so the bytes are copied into jpeg before tjFree
    // releases it.
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    QByteArray jpeg;
    if (tjCompress2(encoder, rgbx.constBits(), rgbx.width(), int(rgbx.bytesPerLine()),
            rgbx.height(), TJPF_RGBX, &buffer, &size, TJSAMP_420, quality, 0)
        == 0)
        jpeg = QByteArray(reinterpret_cast<const char *>(buffer), qsizetype(size));
    else
        *error = QStringLiteral("TurboJPEG: %1").arg(QString::fromUtf8(tjGetErrorStr2(encoder)));
    tjFree(buffer);
    tjDestroy(encoder);
    return jpeg;
}

QByteArray withExifOrientation(const QByteArray &jpeg, quint16 orientation)
{
    QByteArray segment;
    const auto put16 = [&segment](quint32 v) {
        segment.append(char((v >> 8) & 0xff));
        segment.append(char(v & 0xff));
    };
    const auto put32 = [&](quint32 v) {
        put16(v >> 16);
        put16(v & 0xffff);
    };
    segment.append("\xff\xe1", 2);
    put16(0); // length, filled in below
    // Explicit lengths are needed because these literals contain zero bytes.
    segment.append("Exif\0\0", 6);
    segment.append("MM\0*", 4);
    put32(8); // IFD0 follows the header
    put16(1); // entries
    put16(0x0112);
    put16(3); // SHORT
    put32(1); // count
    put16(orientation);
    put16(0); // a value shorter than four bytes is left-justified
    put32(0); // no next IFD
    // The length field counts itself but not the two marker bytes: the segment is 36 bytes, so 34
    // is stored.
    const qsizetype length = segment.size() - 2;
    segment[2] = char((length >> 8) & 0xff);
    segment[3] = char(length & 0xff);
    // The input must begin with its two-byte start-of-image marker, since the cut is made there
    // unchecked.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

} // namespace Orvella::SampleMaker
