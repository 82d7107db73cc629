#pragma once

#include "common/result.h"
#include "common/settings.h"
#include "imaging/picture.h"
#include "imaging/rgbcolor.h"
#include "imaging/workingpictures.h"

#include <QSize>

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

// Why the pattern was not applied.
struct PatternError
{
    enum Kind {
        NotFound,
        Unreadable,
        NoMemory, // the tiling at the working picture's size could not be had
    };
    Kind kind = NotFound;
    QString path;
    std::optional<Error> cause; // why it could not be read, when known
    QSize size {}; // NoMemory: the size the tiling needed
};

// True when `path` names a pattern file that is there to be read.
bool patternFileExists(const QString &path);

// The pattern image `file`, tiled from the top-left corner into
// pictures.picPattern at the working picture's size. A pattern that is
// missing or cannot be loaded gives nothing: the effect is then skipped
// rather than tiling some other picture, and so does a tiling the memory
// cannot hold.
Result<Picture, PatternError> LoadPattern(WorkingPictures &pictures, const QString &file);

// Fades the tiled pattern into the edges of the working picture over D
// pixels (pure pattern at the edge, the photograph from D inwards); without
// edgeOnly the whole picture is first blended with it. The picture is left
// as it was when the pattern cannot be had.
Result<void, PatternError> ApplyPattern(WorkingPictures &pictures, const PatternParameters &p);

} // namespace Orvella
