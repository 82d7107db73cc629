#pragma once

#include "common/settings.h"
#include "imaging/picturebuffer.h"
#include "imaging/rgbcolor.h"

namespace Orvella {

// The border colour of the settings, each channel held to 0..255.
RgbColor borderColour(const Settings &settings);

// BorderWidth held to its setting range.
int borderWidth(const Settings &settings);

// Surrounds the working picture with a solid line of the colour, `width`
// pixels thick: the picture grows by that width on every side and the
// photograph inside stays as it was.
void ApplyBorder(PictureBuffer &Picture1, int width, RgbColor colour);

} // namespace Orvella
