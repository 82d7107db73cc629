#pragma once

// Reducing a photograph to 256 colours, for the BMP and GIF samples.

#include <QImage>
#include <QList>
#include <QRgb>

namespace Orvella::SampleMaker {

// Up to maxColours colours by median cut over a 5-bit-per-channel histogram; each box's
// colour is the mean of the pixels in it. RGBX8888 input.
QList<QRgb> medianCutPalette(const QImage &image, int maxColours);

// Maps each pixel to its nearest palette colour after a 4 x 4 ordered-dither offset.
QImage quantise(const QImage &image, const QList<QRgb> &palette, int ditherStrength);

} // namespace Orvella::SampleMaker
