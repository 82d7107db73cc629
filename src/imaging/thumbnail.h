#pragma once

#include "common/result.h"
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

// Why no thumbnail was made of an image.
struct ThumbError
{
    enum Kind {
        NotFound, // no ordinary file of that name; the pictures are as they were
        Unreadable, // it could not be decoded; `reason` says why when known
        TooLarge, // the scaled picture would not fit in memory; `size` is its size
    };
    Kind kind = NotFound;
    QString path;
    QString reason;
    QSize size;
};

// Loads CurDir + curFile and draws it scaled into a fresh Picture1 (pictures
// .source keeps the loaded image). After any failure but NotFound, Picture1
// and the source are empty, so no stale image can be saved under this name.
// Shows nothing. Runs on the job's thread; does not look at the stop request.
Result<void, ThumbError> GetThumb(
    WorkingPictures &pictures, const Settings &settings, const QString &curFile);

} // namespace Orvella
