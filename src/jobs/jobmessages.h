#pragma once

#include "common/jobhost.h"
#include "common/runmemory.h"
#include "effects/pattern.h"
#include "frames/framedrawing.h"
#include "frames/framelibrary.h"
#include "imaging/jpegwriter.h"
#include "imaging/thumbnail.h"

#include <QString>

// The words the user reads for what went wrong below the jobs. The layers
// below return what happened; the jobs tell their host with these texts, so
// the window and the command line say the same.
namespace Orvella {

QString noImageMessage();
QString thumbMessage(const ThumbError &error);
QString frameMessage(const FrameError &error);
QString patternMessage(const PatternError &error);
QString tooManyCategoriesMessage();

// "Failed to save to JPG" with the file and the system's reason as its
// detail, or the encoder's own message when it could not be set up.
void reportJpegError(JobHost &host, const JpegError &error);

// Each failure's icon and text, as the program always showed them. Frame and
// pattern trouble would repeat for every image of a run, so it is said once.
void reportThumbError(JobHost &host, const ThumbError &error);
void reportFrameError(JobHost &host, const FrameError &error, RunMemory &run);
void reportPatternError(JobHost &host, const PatternError &error, RunMemory &run);

} // namespace Orvella
