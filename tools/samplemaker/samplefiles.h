#pragma once

// Writing the photographs: the bundled samples, and large JPEGs for benchmarks.

#include "error.h"

#include <QString>

namespace Orvella::SampleMaker {

// The sample photographs kept in samples/, each in the format and shape it is there to try.
Error writeSamples(const QString &folder);

// count 4000 x 3000 photographs, large-001.jpg and on, through the scenes and times of
// day: JPEGs (format "jpg"), HEIC files with a 320-pixel thumbnail image ("heic") or
// PNGs ("png").
Error writeLarge(int count, const QString &folder, const QString &format);

} // namespace Orvella::SampleMaker
