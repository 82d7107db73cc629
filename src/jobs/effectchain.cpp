#include "jobs/effectchain.h"

#include "effects/border.h"
#include "effects/buttonizer.h"
#include "effects/pattern.h"
#include "effects/sepia.h"
#include "frames/framedrawing.h"
#include "jobs/jobmessages.h"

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

// A missing pattern file is said once per run, and the host may offer
// another for this image.
void patternStep(JobContext &job)
{
    PatternParameters parameters = patternParameters(job.settings);
    Result<void, PatternError> applied = ApplyPattern(job.pictures, parameters);
    if (!applied && applied.error().kind == PatternError::NotFound) {
        reportPatternError(job.host, applied.error(), job.run);
        const QString chosen = job.host.choosePatternFile(parameters.file);
        if (!patternFileExists(chosen))
            return;
        parameters.file = chosen;
        applied = ApplyPattern(job.pictures, parameters);
    }
    if (!applied)
        reportPatternError(job.host, applied.error(), job.run);
}

void borderStep(JobContext &job)
{
    ApplyBorder(job.pictures.Picture1, borderWidth(job.settings), borderColour(job.settings));
}

void frameStep(JobContext &job)
{
    const Result<void, FrameError> framed
        = ApplyFrame(job.pictures.Picture1, job.settings.FramePath, job.run);
    if (!framed)
        reportFrameError(job.host, framed.error(), job.run);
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

bool effectSwitchedOn(qint16 useSwitch)
{
    return useSwitch != 0;
}

void runEffectChain(JobContext &job)
{
    for (const EffectStep &step : effectChain) {
        if (effectSwitchedOn(job.settings.*step.useSwitch))
            step.apply(job);
    }
}

void prepareEffectChain(Settings &settings, JobHost &host, RunMemory &run)
{
    // A missing pattern file is said, and another offered, once before the
    // first image rather than at every image.
    if (effectSwitchedOn(settings.UsePattern) && !patternFileExists(settings.PatFile)) {
        reportPatternError(host, { PatternError::NotFound, settings.PatFile, {} }, run);
        const QString chosen = host.choosePatternFile(settings.PatFile);
        if (!chosen.isEmpty())
            settings.PatFile = chosen;
    }
    // An incomplete frame is said here, before the first image, and then
    // remembered for the whole run.
    if (effectSwitchedOn(settings.UseFrame)) {
        const Result<void, FrameError> complete = CheckFrameElements(settings.FramePath, run);
        if (!complete)
            reportFrameError(host, complete.error(), run);
    }
}

} // namespace Orvella
