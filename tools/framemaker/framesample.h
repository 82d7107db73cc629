#pragma once

// The frame preview picture: a tree under the sun, painted in short strokes on canvas.

#include "error.h"

#include <QString>

namespace Orvella::FrameMaker {

// Paints the 128 x 128 picture the frame dialogue previews frames on and writes it as PNG.
Error writeSample(const QString &path);

} // namespace Orvella::FrameMaker
