#include "jobs/effectchain.h"

#include "effects/border.h"
#include "effects/buttonizer.h"
#include "effects/pattern.h"
#include "effects/sepia.h"
#include "frames/framedrawing.h"
#include "imaging/thumbnail.h"

namespace Orvella {

namespace {

struct EffectStep
{
    qint16 Settings::*useSwitch;
    void (*apply)(JobContext &job);
};

// Each effect is given what it works on and its parameters, not the job.
void sepiaStep(JobContext &job)
{
    ApplySepia(
        job.pictures, sepiaParameters(job.settings, job.CurFile), job.host.stopCheck(), job.random);
}

void buttonizerStep(JobContext &job)
{
    ApplyButtonizer(
        job.pictures.Picture1, buttonizerParameters(job.settings), job.host.stopCheck());
}

void patternStep(JobContext &job)
{
    ApplyPattern(job.pictures, patternParameters(job.settings), job.host, job.run);
}

void borderStep(JobContext &job)
{
    ApplyBorder(job.pictures.Picture1, borderWidth(job.settings), borderColour(job.settings));
}

void frameStep(JobContext &job)
{
    ApplyFrame(job.pictures.Picture1, job.settings.FramePath, job.host, job.run);
}

// The chain, in its fixed order: the tone effects work on the plain
// thumbnail; the border effects grow the picture, so the frame comes last and
// surrounds the coloured border. Adding an effect is adding its line here.
const EffectStep effectChain[] = {
    { &Settings::UseSepia, sepiaStep },
    { &Settings::UseButtonizer, buttonizerStep },
    { &Settings::UsePattern, patternStep },
    { &Settings::UseBorder, borderStep },
    { &Settings::UseFrame, frameStep },
};

} // namespace

void runEffectChain(JobContext &job)
{
    for (const EffectStep &step : effectChain) {
        if (job.settings.*step.useSwitch == 1)
            step.apply(job);
    }
}

void prepareEffectChain(Settings &settings, JobHost &host, RunMemory &run)
{
    preparePatternForRun(settings, host, run);
    // An incomplete frame is reported here, before the first image, and then
    // remembered for the whole run.
    if (settings.UseFrame == 1)
        CheckFrameElements(settings.FramePath, host, run);
}

bool createThumbnail(JobContext &job)
{
    if (job.pictures.source.isEmpty()) {
        job.host.showMessage(MessageIcon::None, QStringLiteral("No image loaded."));
        return false;
    }
    if (GetThumb(job.pictures, job.settings, job.CurFile, job.host) != ThumbResult::Made)
        return false;
    runEffectChain(job);
    return true;
}

} // namespace Orvella
