#include "jobs/effectchain.h"

#include "effects/border.h"
#include "effects/buttonizer.h"
#include "effects/pattern.h"
#include "effects/sepia.h"
#include "frames/framedrawing.h"
#include "jobs/jobmessages.h"

#include <algorithm>
#include <array>

namespace Orvella {

namespace {

struct EffectStep
{
    qint16 Settings::*useSwitch;
    void (*apply)(JobContext &job);
    // Before a run over many images, when the effect is on: what it would
    // otherwise ask or say at every image, settled once. Null when nothing.
    void (*prepare)(Settings &settings, JobHost &host, RunMemory &run);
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

// A missing pattern file is said, and another offered, once before the
// first image rather than at every image.
void preparePattern(Settings &settings, JobHost &host, RunMemory &run)
{
    if (patternFileExists(settings.PatFile))
        return;
    reportPatternError(host, { PatternError::NotFound, settings.PatFile, {} }, run);
    const QString chosen = host.choosePatternFile(settings.PatFile);
    if (!chosen.isEmpty())
        settings.PatFile = chosen;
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

// An incomplete frame is said before the first image, and then remembered
// for the whole run.
void prepareFrame(Settings &settings, JobHost &host, RunMemory &run)
{
    const Result<void, FrameError> complete = CheckFrameElements(settings.FramePath, run);
    if (!complete)
        reportFrameError(host, complete.error(), run);
}

// The chain, in its fixed order: the tone effects work on the plain
// thumbnail; the border effects grow the picture, so the frame comes last and
// surrounds the coloured border.
//
// Adding an effect is adding its line here (its switch, its step and what it
// settles before a run): folder runs, the command line, the album and the
// window's previews then run it. What else it needs: the effect itself in
// effects/ (listed in src/CMakeLists.txt); its switch and parameters in
// common/settings.h with their defaults (settings.cpp), ranges
// (settingsranges.h) and stored lines (extrasettings.cpp, as Orvella.ini's
// lines are fixed); in the window, its switch and settings commands
// (ui/commandtable.*; a test asks for the switch), its settings dialog
// (ui/dialogs/), its button pictures (ui/buttonicons.cpp) and its help page
// and keywords (assets/help/; a test asks for them).
const EffectStep effectChain[] = {
    { &Settings::UseSepia, sepiaStep, nullptr },
    { &Settings::UseButtonizer, buttonizerStep, nullptr },
    { &Settings::UsePattern, patternStep, preparePattern },
    { &Settings::UseBorder, borderStep, nullptr },
    { &Settings::UseFrame, frameStep, prepareFrame },
};

const auto switchesInOrder = [] {
    std::array<qint16 Settings::*, std::size(effectChain)> switches {};
    for (std::size_t i = 0; i < switches.size(); ++i)
        switches[i] = effectChain[i].useSwitch;
    return switches;
}();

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

std::span<qint16 Settings::*const> effectSwitches()
{
    return switchesInOrder;
}

bool isEffectSwitch(qint16 Settings::*setting)
{
    return std::find(switchesInOrder.begin(), switchesInOrder.end(), setting)
        != switchesInOrder.end();
}

Settings withOnlyEffect(const Settings &settings, qint16 Settings::*useSwitch)
{
    Settings only = settings;
    for (qint16 Settings::*flag : switchesInOrder)
        only.*flag = flag == useSwitch ? 1 : 0;
    return only;
}

void prepareEffectChain(Settings &settings, JobHost &host, RunMemory &run)
{
    for (const EffectStep &step : effectChain) {
        if (step.prepare && effectSwitchedOn(settings.*step.useSwitch))
            step.prepare(settings, host, run);
    }
}

} // namespace Orvella
