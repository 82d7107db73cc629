#pragma once

// Scenes inland: a lake among hills, and an oak in a meadow.

#include "daylight.h"
#include "noise.h"

class QImage;

namespace Orvella::SampleMaker {

// A lake between far hills and a meadow, with a house and trees.
void drawCountryside(QImage &image, Rng &rng, const Daylight &day);

// One big oak in a meadow with hills behind.
void drawTallTree(QImage &image, Rng &rng, const Daylight &day);

} // namespace Orvella::SampleMaker
