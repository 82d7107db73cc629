/*
 * Makes one thumbnail in up to three stages, load, effects and save, each building on the one
 * before; a failed load ends the job with an empty result.
 */
#include "jobs/singleimage.h"

#include "imaging/thumbnail.h"
#include "jobs/effectchain.h"
#include "jobs/jobmessages.h"
#include "jobs/outputnaming.h"

namespace Orvella {

SingleImageResult runSingleImage(JobContext &job, SingleImageSteps steps)
{
    SingleImageResult result;
    const Result<void, ThumbError> loaded = GetThumb(job.pictures, job.settings, job.CurFile);
    if (!loaded) {
        // The failure's own message says it all: nothing follows it.
        reportThumbError(job.host, loaded.error());
        return result;
    }
    result.made = true;
    if (steps == SingleImageSteps::Load)
        return result;
    runEffectChain(job);
    // A failed save leaves made true and savedPath empty, since the thumbnail itself still exists.
    if (steps == SingleImageSteps::LoadEffectsAndSave && saveThumbnail(job)) {
        result.saved = true;
        result.savedPath = outputFilePath(job.settings, job.CurFile);
    }
    return result;
}

bool saveThumbnail(JobContext &job)
{
    const Result<SaveResult> saved = SaveThumb(job);
    if (!saved) {
        job.host.showMessage(MessageIcon::Exclamation, failureText(saved.error()));
        return false;
    }
    // A SaveResult other than Saved gives false with no message from here.
    return *saved == SaveResult::Saved;
}

} // namespace Orvella
