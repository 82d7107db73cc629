#pragma once

#include "common/jobhost.h"
#include "common/settings.h"
#include "imaging/workingpictures.h"

#include <QSize>
#include <QString>

namespace Orvella {

// The size of the working picture for a source of the given size: the longer
// side becomes the thumbnail size (MakeThumb 1) or the picture keeps its size.
// Ratios are computed in single precision and sides rounded half to even, as
// the program always has; a side is never less than one pixel, and a
// thumbnail size below 1 counts as 1.
QSize thumbnailSize(QSize source, int makeThumb, int thumbSize);

enum class ThumbResult {
    Made, // Picture1 holds the fresh thumbnail
    NotFound, // reported; the pictures are as they were
    Unreadable, // reported; Picture1 is empty, so no stale image can be saved
};

// Loads CurDir + curFile and draws it scaled into a fresh Picture1 (pictures
// .source keeps the loaded image). Reports a missing or undecodable file to
// the host. Runs on the job's thread; does not look at the stop request.
ThumbResult GetThumb(
    WorkingPictures &pictures, const Settings &settings, const QString &curFile, JobHost &host);

} // namespace Orvella
