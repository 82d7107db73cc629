#pragma once

#include "album/albumpublish.h"
#include "jobs/folderprocessing.h"
#include "jobs/jobcontext.h"

#include <QDateTime>
#include <QString>

namespace Orvella {

struct AlbumResult
{
    bool written = false; // index.html is there, made by this run or current
    QString pagePath; // where it is (or would have been)
    bool thumbnailsMade = false; // some photos had their pictures made
    FolderRunSummary thumbnails; // the run that made them
    // A published tree (or a modern album) only: what was done and kept.
    bool published = false;
    AlbumTreeResult tree;

    // Every picture the album set out to make was saved, and every page and
    // record written (true when it made none).
    bool thumbnailsSaved() const;
};

struct AlbumOptions
{
    FolderRunOptions folderRun;
    QDateTime compiled = QDateTime::currentDateTime(); // what the page says it was made
    // The folders below CurDir as albums of their own, with overview pages.
    bool recursive = false;
};

// A modern album, or any album with options.recursive, is published by
// publishAlbumTree (one decoding per photo for every size, a manifest per
// album folder, only what changed done again). A classic album of one folder
// is made as it always was: first the thumbnails into its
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
