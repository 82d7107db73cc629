#pragma once

// JPEG files through TurboJPEG, with an EXIF orientation where a camera would write one.

#include "error.h"

#include <QByteArray>
#include <QImage>

namespace Orvella::SampleMaker {

// A baseline JPEG with 4:2:0 chroma from an RGBX8888 image; on failure, sets error.
QByteArray encodeJpeg(const QImage &rgbx, int quality, Error *error);

// An EXIF block holding only the orientation tag, put right after the start-of-image marker
// as cameras do: big-endian TIFF header, IFD0 with one SHORT entry, no next IFD.
QByteArray withExifOrientation(const QByteArray &jpeg, quint16 orientation);

} // namespace Orvella::SampleMaker
