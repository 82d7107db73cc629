#pragma once

// The Modern frames: hand knitting trimmed with roses, brushed steel, and a plain mat.

#include "frameart.h"

namespace Orvella::FrameMaker {

Pieces knitRoses();
Pieces brushedSteel();
Pieces simpleMat();

} // namespace Orvella::FrameMaker
