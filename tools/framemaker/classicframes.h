#pragma once

// The Classic frames: old gilding, oiled walnut and silver leaf.

#include "frameart.h"

namespace Orvella::FrameMaker {

Pieces gildedWood();
Pieces darkWalnut();
Pieces silverLeaf();

} // namespace Orvella::FrameMaker
