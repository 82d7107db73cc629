#pragma once

#include "common/result.h"
#include "common/settings.h"
#include "imaging/jpegdecoder.h"
#include "imaging/workingpictures.h"

#include <QSize>
#include <QString>

#include <algorithm>
#include <optional>

namespace Orvella {

// The size of the working picture for a source of the given size: the longer
// side becomes the thumbnail size (MakeThumb 1) or the picture keeps its size.
// Ratios are computed in single precision and sides rounded half to even, as
// the program always has; a side is never less than one pixel, and a
// thumbnail size below 1 counts as 1.
QSize thumbnailSize(QSize source, int makeThumb, int thumbSize);

// The longer of a picture's two sides: what a thumbnail size measures.
inline int longerSide(QSize size)
{
    return std::max(size.width(), size.height());
}

// Why no thumbnail was made of an image.
struct ThumbError
{
    enum Kind {
        NotFound, // no file of that name, or a hidden one; the pictures are as they were
        NotRegularFile, // a named pipe, a device, a folder or a socket: nothing was read
        Unreachable, // the system cannot reach it (a link loop, a folder it may not
                     // enter); `cause` holds the system's reason
        Unreadable, // it could not be decoded; `cause` says why when known
        TooLarge, // the scaled picture would not fit in memory; `size` is its size
    };
    // NotRegularFile: what stands there instead.
    enum Entry { OtherEntry, Folder, NamedPipe, Device, Socket };

    Kind kind = NotFound;
    QString path;
    std::optional<Error> cause;
    QSize size;
    Entry entry = OtherEntry;
};

// What stands at `path` when it is no regular file to read, as GetThumb
// tells it: NotFound (nothing there, or a link that leads nowhere),
// NotRegularFile with what it is, Unreachable with the system's reason (a
// link in a loop). Nothing for a regular file. Reads no byte of it.
std::optional<ThumbError> entryProblem(const QString &path);

// Loads CurDir + curFile and draws it scaled into a fresh Picture1 (pictures
// .source keeps the loaded image). After any failure but NotFound, Picture1
// and the source are empty, so no stale image can be saved under this name.
// Shows nothing. Runs on the job's thread; does not look at the stop request.
Result<void, ThumbError> GetThumb(
    WorkingPictures &pictures, const Settings &settings, const QString &curFile);

// The first half of GetThumb, for several pictures of one image: decodes
// CurDir + curFile once into pictures.source, covering what drawSize asks
// (the largest picture to be drawn of it). A failure but NotFound leaves
// the pictures empty.
Result<void, ThumbError> loadSourcePicture(WorkingPictures &pictures, const Settings &settings,
    const QString &curFile, const DrawSizeRule &drawSize);

// The second half: a fresh Picture1 holding `picture` drawn at `size`
// (`path` names the image in an error). After a failure the pictures are
// empty.
Result<void, ThumbError> drawWorkingPicture(
    WorkingPictures &pictures, const Picture &picture, QSize size, const QString &path);

// Empties the working picture and the source.
void releasePictures(WorkingPictures &pictures);

} // namespace Orvella
