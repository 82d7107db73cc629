#pragma once

// Scenes on the coast: a lighthouse on its cliff, and a beach.

#include "daylight.h"
#include "noise.h"

class QImage;

namespace Orvella::SampleMaker {

// A lighthouse and its cottage on a cliff above the sea.
void drawLighthouse(QImage &image, Rng &rng, const Daylight &day);

// A sandy beach with a palm and a parasol.
void drawBeach(QImage &image, Rng &rng, const Daylight &day);

} // namespace Orvella::SampleMaker
