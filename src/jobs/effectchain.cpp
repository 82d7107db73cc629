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

// The chain, in its fixed order: the tone effects work on the plain
// thumbnail; the border effects grow the picture, so the frame comes last and
// surrounds the coloured border. Adding an effect is adding its line here.
const EffectStep effectChain[] = {
    {&Settings::UseSepia, ApplySepia},
    {&Settings::UseButtonizer, ApplyButtonizer},
    {&Settings::UsePattern, ApplyPattern},
    {&Settings::UseBorder, ApplyBorder},
    {&Settings::UseFrame, ApplyFrame},
};

} // namespace

void RunEffectChain(JobContext &job)
{
    for (const EffectStep &step : effectChain) {
        if (job.settings.*step.useSwitch == 1)
            step.apply(job);
    }
}

void PrepareEffectChain(Settings &settings, JobHost &host)
{
    PreparePatternForRun(settings, host);
    // An incomplete frame is reported here, before the first image, and then
    // remembered for the whole run.
    if (settings.UseFrame == 1)
        CheckFrameElements(settings.FramePath, host);
}

bool CreateThumbnail(JobContext &job)
{
    if (job.pictures.source.isEmpty()) {
        job.host.showMessage(MessageIcon::None, QStringLiteral("No image loaded."));
        return false;
    }
    if (GetThumb(job.pictures, job.settings, job.CurFile, job.host) != ThumbResult::Made)
        return false;
    RunEffectChain(job);
    return true;
}

} // namespace Orvella
