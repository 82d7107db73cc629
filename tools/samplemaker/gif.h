#pragma once

#include <QByteArray>
#include <QImage>

namespace Orvella::SampleMaker {

// A single-frame GIF89a with a global colour table, from an 8-bit indexed image.
QByteArray encodeGif(const QImage &indexed);

} // namespace Orvella::SampleMaker
