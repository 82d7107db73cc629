#pragma once

#include "common/jobhost.h"
#include "common/runmemory.h"
#include "effects/pattern.h"
#include "frames/framedrawing.h"
#include "frames/framelibrary.h"
#include "imaging/jpegwriter.h"
#include "imaging/thumbnail.h"
#include "jobs/failuremessages.h"

#include <QString>
#include <QStringList>

// The words the user reads for what went wrong below the jobs. The layers
// below return what happened; the jobs tell their host with these texts, so
// the window and the command line say the same.
namespace Orvella {

QString noImageMessage();
QString thumbMessage(const ThumbError &error);
// Why what stands at the path is no image to read, in one sentence (what it
// is, or the system's reason); empty when not known.
QString entryReason(const ThumbError &error);
QString frameMessage(const FrameError &error);
// Why the frame browser shows no picture of the frame named `frameName`.
QString framePreviewMessage(const FrameError &error, const QString &frameName);
QString patternMessage(const PatternError &error);
QString tooManyCategoriesMessage();
// The album's images whose thumbnails could not be made in this run, while
// `folder` still holds a thumbnail of that name from before.
QString staleThumbnailsMessage(const QString &folder, const QStringList &names);
// A published album's images that share a thumbnail name with a later one
// (beach.jpg and beach.png): only the last of each group gets pictures.
QString sharedNamesInAlbumMessage(const QString &folder, const QStringList &names);

// "Failed to save to JPG" with the file and the system's reason as its
// detail, or the encoder's own message when it could not be set up.
void reportJpegError(JobHost &host, const JpegError &error);

// Each failure's icon and text, as the program always showed them. Frame and
// pattern trouble would repeat for every image of a run, so it is said once.
void reportThumbError(JobHost &host, const ThumbError &error);
void reportFrameError(JobHost &host, const FrameError &error, RunMemory &run);
void reportPatternError(JobHost &host, const PatternError &error, RunMemory &run);

} // namespace Orvella
