#pragma once

// A harbour: painted houses along a quay and boats on the water.

#include "daylight.h"
#include "noise.h"

class QImage;

namespace Orvella::SampleMaker {

// Painted houses along a quay with boats moored in the still water.
void drawHarbour(QImage &image, Rng &rng, const Daylight &day);

} // namespace Orvella::SampleMaker
