#pragma once

#include "jobs/folderprocessing.h"
#include "jobs/jobcontext.h"

#include <QDateTime>
#include <QString>

namespace Orvella {

// What publishing a folder (or a folder tree) came to.
struct AlbumTreeResult
{
    QString rootPage; // the root folder's index.html
    bool rootPageWritten = false; // it is there, up to date
    bool photosMade = false; // some photos needed their pictures made
    FolderRunSummary photos; // the run that made them (the files written)
    int albums = 0; // pages published, overview pages among them
    int pagesWritten = 0; // pages that changed and were written
    int photosKept = 0; // photos whose pictures were up to date
    int filesDeleted = 0; // pictures of photos that are gone, deleted
    int problems = 0; // pages, manifests or deletions that failed (told)
    bool stopped = false;
    bool failed = false; // an error ended it (told)

    // Every photo's pictures and every page are there and current.
    bool complete() const;
};

// Publishes job.settings.CurDir as a modern album and, when `recursive`,
// every folder below it holding photos as an album of its own, with
// overview pages for the folders above them (see walkAlbumTree for which
// folders are walked); a classic style keeps each folder's classic page
// and adds the overview pages. A re-run does only what changed, as each
// album folder's manifest says: a photo's pictures are made again when the
// photo or the settings that shape them changed or a file is missing; a page
// is written when what it shows changed; the pictures of photos that are
// gone are deleted once no page shows them, and only those still as the
// manifest says they were written (length and digest; any other file is
// left and named). Everything below the root is reached without following
// a link (TreeFiles): an album whose folder or own output folder is a link,
// or that the user may not write, is refused and named, and the others
// publish. Photos are made in one folder run over the whole tree, with its
// progress, Stop and messages; a stopped run writes no page. Finally asks
// the host whether to open the root page.
AlbumTreeResult publishAlbumTree(
    JobContext &job, bool recursive, const FolderRunOptions &options, const QDateTime &compiled);

} // namespace Orvella
