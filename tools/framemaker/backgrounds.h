#pragma once

// Album backgrounds: small pictures that tile seamlessly, every texture periodic in the
// picture's size and everything drawn near an edge drawn again across it.

#include "error.h"

#include <QString>

namespace Orvella::FrameMaker {

// Draws the backgrounds into folder as JPEGs.
Error writeBackgrounds(const QString &folder);

} // namespace Orvella::FrameMaker
