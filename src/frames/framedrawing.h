#pragma once

#include "common/jobhost.h"
#include "common/runmemory.h"
#include "imaging/picturebuffer.h"

#include <QString>
#include <QStringList>

namespace Orvella {

// The element bitmaps of a frame folder, in the order they are checked.
const QStringList &frameElementNames();

// The path of an element in a frame folder, matched without regard to case
// (frames made elsewhere name their files in any case); empty when missing.
QString frameElementPath(const QString &folder, const QString &elementName);

// True when the frame folder holds all nine element files. Otherwise tells
// the host which one is missing (the last in checking order). The answer is
// remembered for the rest of the run, so a run over many images with an
// incomplete frame warns once. Thread-safe.
bool CheckFrameElements(const QString &folder, JobHost &host, RunMemory &run);

// Draws the frame whose elements lie in `folder` around `target`, which grows
// by the frame's margins (the widths of the left and right pieces, the
// heights of the top and bottom ones): side pieces repeated from the margins,
// then the corner pieces laid over, their pixels of the key colour (the
// top-left pixel of "TP.bmp") left out. All elements are read before anything
// is drawn: when one cannot be read the host is told once per run and the
// target is left as it was (false).
bool DrawFrame(PictureBuffer &target, const QString &folder, JobHost &host, RunMemory &run);

// The last effect of the chain: frames the working picture with the frame
// whose folder is framePath (FramePath).
void ApplyFrame(PictureBuffer &Picture1, const QString &framePath, JobHost &host, RunMemory &run);

} // namespace Orvella
