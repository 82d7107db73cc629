#pragma once

#include <QString>

namespace Orvella {

// The folders an album keeps beside index/ (the thumbnails at the settings'
// size). Their names begin with "index", so a published tree never takes
// them for albums of their own.

// The thumbnails at `factor` times the size, for sharper screens and wider
// tiles: "index@2x", "index@4x", "index@8x".
inline QString largerThumbnailFolder(int factor)
{
    return QStringLiteral("index@%1x").arg(factor);
}

// The factors of the larger thumbnails a modern album makes, smallest first.
inline constexpr int LargerThumbnailFactors[] = { 2, 4, 8 };

// The browser-ready photos the viewer shows: sRGB, upright, the long side at
// most WebImageSide.
inline const QString WebImageFolder = QStringLiteral("index@web");
inline constexpr int WebImageSide = 2048;

} // namespace Orvella
