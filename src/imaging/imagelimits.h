#pragma once

#include "common/settings.h"

#include <QSize>
#include <QString>

namespace Orvella {

// What the JPEG decoder may allocate for its own work, beyond the picture it
// hands back: mostly the coefficients of a whole progressive image, which a
// 50-megapixel photograph needs 300 MB of at most.
constexpr long JpegDecoderMemoryLimit = 1024L * 1024 * 1024;

// The same limit for every other decoder: its own working memory and the
// pixels it decodes before they are reduced to eight bits and drawn size.
constexpr qint64 DecoderMemoryLimit = JpegDecoderMemoryLimit;

// No encoder writes this many scans into one JPEG; a file with more is made
// to keep its decoder busy.
constexpr int MaxJpegScans = 500;

// The decoding work a JPEG may ask for, counted as scans times pixels before
// any scan is decoded: each scan of a progressive file passes over the whole
// picture. Real progressive photographs have about ten scans; this allows a
// 300-megapixel one 16 of them, a 12-megapixel one 400.
constexpr qint64 MaxJpegScanPixels = qint64(16) * 300 * 1000 * 1000;

// Why a file declaring `declared` is refused under the limit `maxPixels`.
QString tooLargeImageMessage(QSize declared, qint64 maxPixels);

// Why a file whose decoding would need more than `limitBytes` is refused.
QString tooMuchMemoryMessage(qint64 limitBytes);
// The same, naming the size the file declares.
QString tooMuchMemoryMessage(QSize declared, qint64 limitBytes);

} // namespace Orvella
