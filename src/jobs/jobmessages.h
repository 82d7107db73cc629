#pragma once

#include "common/jobhost.h"
#include "common/runmemory.h"
#include "effects/pattern.h"
#include "frames/framedrawing.h"
#include "frames/framelibrary.h"
#include "imaging/jpegwriter.h"
#include "imaging/thumbnail.h"
#include "jobs/failuremessages.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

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

// Orvella.ini is there but cannot be read (`reason`): every setting keeps
// its default.
QString settingsUnreadableMessage(const QString &reason);
// Orvella-extra.ini is there but cannot be read: the settings it holds keep
// their defaults, while those of Orvella.ini are read as always.
QString extraSettingsUnreadableMessage(const QString &reason);

// A folder run's or an album's folder is not there.
QString folderNotFoundMessage(const QString &folder);
// A folder run's progress line, "`done` of `of` Images processed...": the
// window counts positions from 0 to the last, a terminal from 1 to the count.
QString imagesProcessedText(int done, int of);
// Images a folder run cannot open, as their names are no UTF-8 text.
QString untextualNamesMessage(const QStringList &names);
// Groups of images (two or more, in list order) whose thumbnails share one
// file, each with that file; the last that can be read keeps it.
QString sharedThumbnailsMessage(const QList<std::pair<QStringList, QString>> &shared);
// An image of such a group failed: `output` keeps the thumbnail of `maker`.
QString sharedThumbnailKeptMessage(const QString &output, const QString &maker);
// Making the thumbnail of the image at `path` ran out of memory.
QString noMemoryForThumbnailMessage(const QString &path);
// "Failed to save to JPG" with the file and the system's reason as its
// detail, or the encoder's own message when it could not be set up.
void reportJpegError(JobHost &host, const JpegError &error);

// Each failure's icon and text, as the program always showed them. Frame and
// pattern trouble would repeat for every image of a run, so it is said once.
void reportThumbError(JobHost &host, const ThumbError &error);
void reportFrameError(JobHost &host, const FrameError &error, RunMemory &run);
void reportPatternError(JobHost &host, const PatternError &error, RunMemory &run);

} // namespace Orvella
