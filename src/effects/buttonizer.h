#pragma once

#include "common/jobhost.h"
#include "common/settings.h"
#include "imaging/picturebuffer.h"
#include "imaging/rgbcolor.h"

namespace Orvella {

// The buttonizer's settings, checked, and the values derived from them once
// per run.
struct ButtonizerParameters
{
    double strength = 0; // S, 0..1
    double contrast = 0; // C, the share of a pixel's own value the contrast step keeps
    int depth = 0; // D, bevel passes
    bool edgeOnly = true; // the contrast step only inside the bevel
    double gain = 1; // g = 1 + S / D, per pass (1 when D is 0)
    double lightOffset = 0;
    double darkOffset = 0;
    float midOffset = 0;
};

// Strength, contrast and depth are held to their setting ranges; a
// hand-edited file may hold anything.
ButtonizerParameters buttonizerParameters(const Settings &settings);

// The three channel transforms, on all three channels (red and green in
// double precision, blue in single precision), rounded halves to even.
RgbColor buttonizerContrast(RgbColor pixel, const ButtonizerParameters &p);
RgbColor buttonizerLight(RgbColor pixel, const ButtonizerParameters &p);
RgbColor buttonizerDark(RgbColor pixel, const ButtonizerParameters &p);

// Gives the working picture the look of a raised button lit from the top
// left: a light bevel along the top and left edges and a dark one along the
// bottom and right, BtnDepth passes deep, compounding pass by pass. When
// BtnEdgeOnly is 0 the whole picture first loses contrast. Stops between passes.
void ApplyButtonizer(
    PictureBuffer &Picture1, const ButtonizerParameters &p, const StopCheck &stopRequested);

} // namespace Orvella
