#pragma once

#include "common/result.h"
#include "common/treefiles.h"
#include "imaging/jpegwriter.h"
#include "jobs/jobcontext.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace Orvella {

// Where thumbnails of images in settings.CurDir go: an OutDir beginning with
// a backslash names a folder below CurDir, one beginning with '/' is absolute;
// any other (relative or empty) is taken below CurDir as well.
QString outputFolder(const Settings &settings);

// The output file of an image: folder + OutPrefix + the image's name without
// its last four characters (the dot and extension) + OutSuffix + ".jpg".
// With Settings::allFormats an image extension of any length is taken off
// whole (photo.heic, photo.jpeg: photo.jpg).
QString outputFilePath(const Settings &settings, const QString &curFile);

// Creates every missing folder on the path up to its last '/'. A part after
// the last '/' is not a folder (it begins the file name). The error's text is
// the message the user reads: "An error has occured: " errno, CR, its text,
// CR, and which folder could not be made.
Result<void> createOutputFolder(const QString &folder);

// Commits what is drawn on the working picture and encodes it as JPEG bytes
// at the given quality.
Result<QByteArray, JpegError> encodeThumb(PictureBuffer &Picture1, int quality);

enum class SaveResult {
    Saved,
    NotWritten, // told to the host; a folder run goes on
};

// The one save of an encoded thumbnail, for Save and for every file of a
// folder run: `folder` made when missing, then the file written whole. A
// folder that cannot be made is the error (it ends the command or the run);
// a file that cannot be written is told to the host.
Result<SaveResult> saveEncodedThumbnail(
    const QString &folder, const QString &path, const QByteArray &jpeg, JobHost &host);

// The same for a file below a folder tree the program publishes (`folder`
// and `path` both below tree.root()): every folder on the way reached or
// made without following a link, the file written whole in its place. Here
// a folder that cannot be made (or a link where it belongs) is told to the
// host as the file not written, and the run goes on.
SaveResult saveEncodedThumbnailBeneath(const TreeFiles &tree, const QString &folder,
    const QString &path, const QByteArray &jpeg, JobHost &host);

// Saves the working picture as the current image's thumbnail: creates the
// output folder, commits what is drawn, and writes the JPEG at JpegQuality
// (a failure to write is told to the host). An error (a folder that cannot be
// created) ends the command that saves.
Result<SaveResult> SaveThumb(JobContext &job);

} // namespace Orvella
