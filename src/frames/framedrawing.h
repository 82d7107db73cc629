#pragma once

#include "imaging/picturebuffer.h"
#include "jobs/jobcontext.h"

#include <QString>
#include <QStringList>

namespace Orvella {

// The element bitmaps of a frame folder, in the order they are checked.
const QStringList &frameElementNames();

// The path of an element in a frame folder, matched without regard to case
// (frames made elsewhere name their files in any case); empty when missing.
QString frameElementPath(const QString &folder, const QString &elementName);

// True when the frame folder holds all nine element files. Otherwise tells
// the host which one is missing (the last in checking order). The answer for
// the folder examined last is remembered for the whole program run and shared
// by all callers, so a run over many images with an incomplete frame warns
// once. Thread-safe.
bool CheckFrameElements(const QString &folder, JobHost &host);

// Forgets the remembered answer (for tests).
void forgetFrameElementCheck();

// Draws the frame whose elements lie in `folder` around `target`, which grows
// by the frame's margins (the widths of the left and right pieces, the
// heights of the top and bottom ones): side pieces repeated from the margins,
// then the corner pieces laid over, their pixels of the key colour (the
// top-left pixel of "TP.bmp") left out. All elements are read before anything
// is drawn: when one cannot be read the host is told once for that folder and
// the target is left as it was (false).
bool DrawFrame(PictureBuffer &target, const QString &folder, JobHost &host);

// The last effect of the chain: frames the working picture with the frame in
// FramePath.
void ApplyFrame(JobContext &job);

} // namespace Orvella
