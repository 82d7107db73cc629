#pragma once

#include "common/treefiles.h"
#include "jobs/heldmessages.h"
#include "jobs/jobcontext.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSize>
#include <QString>

#include <functional>

namespace Orvella {

struct FolderRunSummary
{
    int total = 0; // images in the folder
    // Thumbnail files the run makes: fewer than the images when several
    // images share a thumbnail name (photo.jpg and photo.bmp).
    int outputs = 0;
    int saved = 0; // thumbnail files written
    int notRead = 0; // images that could not be loaded (told)
    // Images loaded whose thumbnail could not be made or written (told).
    int notSaved = 0;
    // Images whose names are no UTF-8 text, which the run cannot open (told).
    int untextual = 0;
    bool stopped = false; // the user stopped the run
    bool failed = false; // an error ended the run (reported to the host)
    // Each thumbnail file written, and the name of the image it now holds
    // (of images sharing the file, the last one made).
    QHash<QString, QString> madeFrom;

    // Every image made its thumbnail and every file was written.
    bool allSaved() const
    {
        return !stopped && !failed && untextual == 0 && notRead == 0 && notSaved == 0
            && saved == outputs;
    }
};

struct FolderRunOptions
{
    int workers = 0; // threads that make thumbnails; 0: one per core
    // Each image is begun only once the one before it is saved, as when an
    // image's output is another image of the run.
    bool oneAtATime = false;
    // When an image whose output file it shares with others fails, which
    // image's the file keeps is told.
    bool tellsSharedOutputKept = false;
};

// A file an image's work made, written when the run reaches the image.
struct ImageOutput
{
    QString path;
    QByteArray bytes;
    QString folder; // made when missing; a folder that cannot be made ends the run
    QSize size {}; // its pixels, for whoever lists what was made
    // Set for a published tree's files (path and folder below its root):
    // written without following links, a failure told and the run going on.
    const TreeFiles *beneath = nullptr;
};

// What the work on one image came to, on a worker thread.
struct ImageOutcome
{
    QList<HeldMessagesHost::Message> chainMessages; // loading and effects: before the Stop check
    QList<HeldMessagesHost::Message> saveMessages; // encoding: part of the save
    QList<ImageOutput> outputs; // written in this order; none: nothing to save
    bool loadFailed = false; // the image could not be loaded (told)
    bool incomplete = false; // loaded, but some output could not be made (told)
    bool fatal = false; // an unexpected error: the run ends here
};

// The work on one image of a run: `job` is the worker's (its own pictures,
// job.CurFile the image, a host that holds the messages until the run
// reaches the image; take the save part's messages apart with
// host.takeMessages()).
using ImageWork = std::function<void(JobContext &job, HeldMessagesHost &host, ImageOutcome &)>;

// The machinery of a folder run (workers, saving in list order, Stop, the
// messages of each image in its place, the shared memory budget) for any
// work that makes files of images: the images are `names` (relative to
// job.settings.CurDir, possibly in folders below it). Each output's folder
// is made when missing. madeFrom records every file written. Does not
// prepare the effect chain or tell shared names before the first image: the
// caller's. The one way a run over images is run: ProcessFolder and the
// album's photos both go through it.
FolderRunSummary runImageWork(JobContext &job, const QStringList &names, const ImageWork &work,
    const FolderRunOptions &options = {});

// Makes and saves the thumbnail of every image of job.settings.CurDir with the
// effect chain, in the order of the image list. Images are made on worker
// threads, each with pictures of its own, while the calling thread saves them
// strictly in list order, so the files written, the messages and the progress
// are exactly those of a one-by-one run:
//  - each image's messages reach the host in list order;
//  - Stop is looked at before each save: the images before it are saved, none
//    after it;
//  - a file that vanished or cannot be decoded is reported and skipped;
//  - the messages of each image are told after host.aboutImage(its path),
//    and the run's own messages after aboutImage(""), so a front end can
//    list problems by file;
//  - an output folder that cannot be created ends the run, reported;
//  - images whose names are no UTF-8 text are named (escaped) before the
//    first image and counted as not saved;
//  - entries named like images that are no files (named pipes, links in a
//    loop) are told for what they are in their place and counted as not read;
//  - images that share a thumbnail name are told once, before the first
//    image, naming them all; the last of them in list order that is made
//    keeps the file, and when a later one fails, which one kept it is told;
//  - an unexpected error (an exception, on any thread) ends the run, reported,
//    and never the program.
// The summary says what happened; what follows a run (showing the image
// selected before it again, the end beep) is the front end's. Messages shown
// once are shown once per job.run. job.pictures are not touched: the workers
// have pictures of their own.
// Runs on the calling thread (never the user-interface thread) until done.
FolderRunSummary ProcessFolder(JobContext &job, const FolderRunOptions &options = {});

} // namespace Orvella
