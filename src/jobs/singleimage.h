#pragma once

#include "jobs/jobcontext.h"

#include <QString>

namespace Orvella {

// How far the single-image job goes with its image.
enum class SingleImageSteps {
    Load, // the plain thumbnail: a click in the image browser, Reload Current
    LoadAndEffects, // Create Thumbnail, an effect preview, one image of a folder run
    LoadEffectsAndSave, // the command-line run on one image
};

struct SingleImageResult
{
    bool made = false; // job.pictures.Picture1 holds the new thumbnail
    bool saved = false; // and it was written to savedPath
    QString savedPath;
};

// The single-image job: job.CurFile in job.settings.CurDir loaded into a fresh
// thumbnail in job.pictures, then, as `steps` say, passed through the effect
// chain and saved under the output settings' name. Every problem is told to
// job.host in the program's words (a failed load, an effect's missing file, a
// file that cannot be written); after a failed load, told once, no picture is
// left that could be saved under this image's name and nothing is saved.
// Runs on the job's thread, never the user-interface thread.
SingleImageResult runSingleImage(JobContext &job, SingleImageSteps steps);

// Saves what job.pictures shows as the thumbnail of job.CurFile (Save):
// creates the output folder and writes the JPEG at JpegQuality. Problems are
// told to job.host; true when the file was written.
bool saveThumbnail(JobContext &job);

} // namespace Orvella
