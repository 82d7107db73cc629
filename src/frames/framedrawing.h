#pragma once

#include "common/result.h"
#include "common/runmemory.h"
#include "imaging/picturebuffer.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace Orvella {

// Why a frame was not drawn (or its preview not saved).
struct FrameError
{
    enum Kind {
        ElementMissing, // `element` is not in `folder`
        ElementUnreadable, // `element` could not be read; `cause` says why when known
        PreviewNotSaved, // the preview file could not be written; `cause` says why
        TooLarge, // the framed picture would not fit in memory
    };
    Kind kind = ElementMissing;
    QString element;
    QString folder;
    std::optional<Error> cause;
};

// The element bitmaps of a frame folder, in the order they are checked.
const QStringList &frameElementNames();

// The path of an element in a frame folder, matched without regard to case
// (frames made elsewhere name their files in any case); empty when missing.
QString frameElementPath(const QString &folder, const QString &elementName);

// Whether the frame folder holds all nine element files; when not, the
// missing one (the last in checking order). The answer is remembered for the
// rest of the run, so a run over many images looks once. Thread-safe.
Result<void, FrameError> CheckFrameElements(const QString &folder, RunMemory &run);

// Draws the frame whose elements lie in `folder` around `target`, which grows
// by the frame's margins (the widths of the left and right pieces, the
// heights of the top and bottom ones): side pieces repeated from the margins,
// then the corner pieces laid over, their pixels of the key colour (the
// top-left pixel of "TP.bmp") left out. All elements are read before anything
// is drawn: when one cannot be read the target is left as it was.
Result<void, FrameError> DrawFrame(PictureBuffer &target, const QString &folder);

// The last effect of the chain: frames the working picture with the frame
// whose folder is framePath (FramePath), when the frame is complete.
Result<void, FrameError> ApplyFrame(
    PictureBuffer &Picture1, const QString &framePath, RunMemory &run);

} // namespace Orvella
