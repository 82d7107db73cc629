#pragma once

// The Natural frames: lashed bamboo, weathered driftwood and climbing ivy.

#include "frameart.h"

namespace Orvella::FrameMaker {

Pieces bamboo();
Pieces driftwood();
Pieces ivy();

} // namespace Orvella::FrameMaker
