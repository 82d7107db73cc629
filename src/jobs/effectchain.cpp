#include "jobs/effectchain.h"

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
    // sepia tone:       {&Settings::UseSepia, ApplySepia},
    // buttonizer:       {&Settings::UseButtonizer, ApplyButtonizer},
    // patterned border: {&Settings::UsePattern, ApplyPattern},
    // coloured border:  {&Settings::UseBorder, ApplyBorder},
    // picture frame:    {&Settings::UseFrame, ApplyFrame},
    {nullptr, nullptr},
};

} // namespace

void RunEffectChain(JobContext &job)
{
    for (const EffectStep &step : effectChain) {
        if (step.apply && job.settings.*step.useSwitch == 1)
            step.apply(job);
    }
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
