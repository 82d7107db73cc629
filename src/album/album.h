#pragma once

#include "jobs/folderprocessing.h"
#include "jobs/jobcontext.h"

#include <QDateTime>
#include <QString>

namespace Orvella {

struct AlbumResult
{
    bool written = false; // index.html was written
    QString pagePath; // where it is (or would have been)
    bool thumbnailsMade = false;
    FolderRunSummary thumbnails; // into index/
    bool largeThumbnailsMade = false;
    FolderRunSummary largeThumbnails; // at twice the size, for the page for phones

    // Every thumbnail the album set out to make was saved (true when it made none).
    bool thumbnailsSaved() const;
};

struct AlbumOptions
{
    FolderRunOptions folderRun;
    QDateTime compiled = QDateTime::currentDateTime(); // what the page says it was made
};

// The settings of the album's second thumbnail run, for the page for phones
// and tablets: the thumbnails of `albumThumbnails` at twice the size (and
// what the effects measure in pixels twice as large), into the folder
// LargeThumbnailFolder beside index/.
Settings largeThumbnailSettings(const Settings &albumThumbnails);

// Makes the album of job.settings.CurDir: first the thumbnails into its
// subfolder index (when HtmlMakeThumbs is 1; the output settings are forced to
// that for the run only) and, for the page for phones and tablets (albumStyle
// Modern, with MakeThumb 1), a second run at twice the size that repeats none
// of the first run's messages or questions; a stopped run ends the album
// there, leaving any page there was as it was. Then the title (asking the
// host in title mode 2), the background image copied into index/ under the
// name the page uses, and index.html in the chosen style, written whole or
// not at all. Finally tells the host where the page is and opens it when the
// user says Yes. Settings are never changed. The result says what happened;
// the end of a run (the beep, showing the selected image again) is the front
// end's.
AlbumResult makeAlbum(JobContext &job, const AlbumOptions &options = {});

} // namespace Orvella
