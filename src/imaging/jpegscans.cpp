#include "imaging/jpegscans.h"

#include <cstring>

namespace Orvella {

namespace {

constexpr uchar StartOfScan = 0xda;
constexpr uchar EndOfImage = 0xd9;

// Markers that stand alone, without a length: restarts and TEM.
bool standsAlone(uchar marker)
{
    return (marker >= 0xd0 && marker <= 0xd7) || marker == 0x01;
}

} // namespace

int countJpegScans(const QByteArray &data, int stopAbove)
{
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    const qsizetype size = data.size();
    qsizetype at = 2; // after the start-of-image marker
    int scans = 0;
    while (at + 1 < size) {
        if (bytes[at] != 0xff) {
            // Between segments only markers belong; whatever else is there
            // is skipped up to the next one.
            const void *next = std::memchr(bytes + at, 0xff, size_t(size - at));
            if (!next)
                break;
            at = static_cast<const uchar *>(next) - bytes;
            continue;
        }
        const uchar marker = bytes[at + 1];
        if (marker == 0xff) { // fill byte
            ++at;
            continue;
        }
        at += 2;
        if (marker == EndOfImage)
            break;
        if (marker == 0x00 || standsAlone(marker))
            continue;
        if (at + 1 >= size)
            break;
        const qsizetype length = qsizetype(bytes[at]) << 8 | bytes[at + 1];
        at += length;
        if (marker != StartOfScan)
            continue;
        if (++scans > stopAbove)
            break;
        // The coded data runs to the next marker that is neither a stuffed
        // 0xff (0xff 0x00) nor a restart.
        while (at + 1 < size) {
            const void *next = std::memchr(bytes + at, 0xff, size_t(size - at - 1));
            if (!next) {
                at = size;
                break;
            }
            at = static_cast<const uchar *>(next) - bytes;
            const uchar following = bytes[at + 1];
            if (following == 0x00 || standsAlone(following) || following == 0xff) {
                ++at;
                continue;
            }
            break;
        }
    }
    return scans;
}

} // namespace Orvella
