#pragma once

// Writing the frame library: a folder of element bitmaps for every frame, by category.

#include "error.h"

#include <QString>

namespace Orvella::FrameMaker {

// Draws every frame into folder/<category>/<frame>/.
Error writeFrames(const QString &folder);

} // namespace Orvella::FrameMaker
