#pragma once

// The photographs of the further formats: HEIC as a phone writes it (with a
// thumbnail image), PNG in Adobe RGB with its profile, 16-bit PNG.

#include "error.h"

#include <QImage>
#include <QString>

namespace Orvella::SampleMaker {

// A HEIC file (HEVC through libheif) at the given quality, carrying a
// thumbnail image whose longer side is thumbnailSide.
Error writeHeic(const QString &path, const QImage &image, int quality, int thumbnailSide);

// A PNG whose pixels are the sRGB image re-expressed in Adobe RGB (1998),
// with that profile (made by Little CMS) embedded.
Error writeAdobeRgbPng(const QString &path, const QImage &srgb);

// A PNG of 16 bits a channel: the image with fine detail below the eighth
// bit, as a scanner or raw converter writes it.
Error writeSixteenBitPng(const QString &path, const QImage &image, quint32 seed);

} // namespace Orvella::SampleMaker
