#pragma once

#include "imaging/rgbcolor.h"
#include "jobs/jobcontext.h"

namespace Orvella {

// The border colour of the settings: each channel rounded and kept to 0..255.
RgbColor borderColour(const Settings &settings);

// Surrounds the working picture with a solid line of the border colour,
// BorderWidth pixels thick (a negative width counts as 0): the picture grows
// by that width on every side and the photograph inside stays as it was.
void ApplyBorder(JobContext &job);

} // namespace Orvella
