#pragma once

#include "imaging/picture.h"
#include "imaging/rgbcolor.h"
#include "jobs/jobcontext.h"

#include <optional>

namespace Orvella {

// One channel of the whole-picture blend: the photograph's share P, the
// pattern's 1 - P, kept to 0..255.
RgbColor patternBlend(RgbColor photo, RgbColor pattern, double share);

// One pixel on line k of a border band of depth D (h = 1/D in single
// precision): the photograph weighted k/D, the pattern (D - k)/D.
RgbColor patternBandPixel(RgbColor photo, RgbColor pattern, int k, int depth);

// The pattern image of the settings, tiled from the top-left corner into
// picPattern at the working picture's size. A missing file is reported once
// per run and the host may offer another; a pattern that cannot be loaded is
// reported once per run and gives nothing: the effect is then skipped rather
// than tiling some other picture.
std::optional<Picture> LoadPattern(JobContext &job);

// Before a run over many images: a missing pattern file is reported and the
// host may offer another once, rather than at every image.
void PreparePatternForRun(Settings &settings, JobHost &host);

// Fades the tiled pattern into the edges of the working picture over PatDepth
// pixels (pure pattern at the edge, the photograph from PatDepth inwards);
// when PatEdgeOnly is 0 the whole picture is first blended with it.
void ApplyPattern(JobContext &job);

} // namespace Orvella
