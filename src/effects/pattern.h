#pragma once

#include "common/jobhost.h"
#include "common/runmemory.h"
#include "common/settings.h"
#include "imaging/picture.h"
#include "imaging/rgbcolor.h"
#include "imaging/workingpictures.h"

#include <optional>

namespace Orvella {

// One channel of the whole-picture blend: the photograph's share P, the
// pattern's 1 - P, kept to 0..255.
RgbColor patternBlend(RgbColor photo, RgbColor pattern, double share);

// One pixel on line k of a border band of depth D (h = 1/D in single
// precision): the photograph weighted k/D, the pattern (D - k)/D.
RgbColor patternBandPixel(RgbColor photo, RgbColor pattern, int k, int depth);

// The patterned border's settings, held to their ranges.
struct PatternParameters
{
    QString file; // PatFile
    double share = 0; // P, the photograph's share of the whole-picture blend
    int depth = 0; // D, the border band's depth in pixels
    bool edgeOnly = true; // no whole-picture blend
};
PatternParameters patternParameters(const Settings &settings);

// The pattern image `file`, tiled from the top-left corner into
// pictures.picPattern at the working picture's size. A missing file is
// reported once per run and the host may offer another; a pattern that cannot
// be loaded is reported once per run and gives nothing: the effect is then
// skipped rather than tiling some other picture.
std::optional<Picture> LoadPattern(
    WorkingPictures &pictures, const QString &file, JobHost &host, RunMemory &run);

// Before a run over many images: a missing pattern file is reported and the
// host may offer another once, rather than at every image.
void preparePatternForRun(Settings &settings, JobHost &host, RunMemory &run);

// Fades the tiled pattern into the edges of the working picture over D
// pixels (pure pattern at the edge, the photograph from D inwards); without
// edgeOnly the whole picture is first blended with it.
void ApplyPattern(
    WorkingPictures &pictures, const PatternParameters &p, JobHost &host, RunMemory &run);

} // namespace Orvella
