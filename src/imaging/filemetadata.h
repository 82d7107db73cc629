#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QSize>

namespace Orvella {

// What a photo file says about its pixels besides the pixels: found in the
// file's bytes without decoding them, for the containers Orvella reads.
// Every reader stays inside the bytes it is given and gives up quietly on
// anything it does not understand.

enum class FileKind { Other, Jpeg, Png, Tiff, WebP };
FileKind fileKindOf(const QByteArray &data);

// The embedded ICC colour profile: JPEG APP2 "ICC_PROFILE" segments (joined
// in their sequence order when split over several), PNG iCCP (inflated, at
// most MaxIccProfileBytes), TIFF tag 34675, WebP ICCP. Empty when the file
// has none, or when what it has is incomplete.
QByteArray embeddedIccProfile(const QByteArray &data);

// The EXIF orientation (1..8) a PNG (eXIf) or WebP (EXIF) file carries;
// 1 when it carries none. JPEG and TIFF are read elsewhere (exifOrientation,
// and Qt's TIFF reader).
int containerOrientation(const QByteArray &data);

// When the photo was taken, as its EXIF says (DateTimeOriginal): JPEG APP1,
// PNG eXIf, WebP EXIF, TIFF. Not valid when the file does not say (or it is
// cut off before the EXIF block in `data`).
QDateTime exifDateTaken(const QByteArray &data);

// The size a WebP file declares for its picture (the extended layout's
// canvas, or the size in a simple file's VP8 or VP8L frame header); invalid
// when the file shows none. Qt's reader gives none for a canvas too large to
// allocate, but a refusal should still say what was declared.
QSize webpDeclaredSize(const QByteArray &data);

// No real profile comes near this (camera and print profiles are a few
// kilobytes to a megabyte); more is not worth inflating.
constexpr qsizetype MaxIccProfileBytes = 16 * 1024 * 1024;

} // namespace Orvella
