#pragma once

// Garden flowers seen close up.

#include "daylight.h"
#include "noise.h"

class QImage;

namespace Orvella::SampleMaker {

// Garden flowers close up against a soft background.
void drawFlowers(QImage &image, Rng &rng, const Daylight &day);

} // namespace Orvella::SampleMaker
