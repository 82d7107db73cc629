#pragma once

#include "common/settings.h"
#include "ui/commandtable.h"

#include <array>

namespace Orvella {

// How the four bars (three tool bars and the progress bar) stand in the tool
// bar area, as lines 44 to 55 of the settings file keep it: each bar's band
// number (its position, 1 to 4, in reading order), its width, and whether it
// starts a new row.
struct BarBand
{
    ToolBarId bar;
    int width = 0;
    bool newRow = false;
};
using BandLayout = std::array<BarBand, 4>; // by position

// The layout the settings describe. Band numbers that are not 1 to 4 each
// once (a hand-edited file) give the default order.
BandLayout bandLayout(const Settings &settings);

// Stores the layout into the settings' band lines.
void storeBandLayout(const BandLayout &layout, Settings &settings);

} // namespace Orvella
