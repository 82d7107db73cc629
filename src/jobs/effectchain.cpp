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

// What each effect reads besides its switch, and which of that are lengths.
constexpr EffectSetting sepiaReads[] = { &Settings::SepColorFade, &Settings::SepCenterFade,
    &Settings::SepDevEdge, &Settings::SepAddName, &Settings::SepAddDate, &Settings::SepNegative };
constexpr EffectSetting buttonizerReads[]
    = { &Settings::BtnStrength, &Settings::BtnEdgeOnly, &Settings::BtnContrast };
constexpr EffectLength buttonizerLengths[] = { { &Settings::BtnDepth, SettingRanges::BtnDepth } };
constexpr EffectSetting patternReads[]
    = { &Settings::PatContrast, &Settings::PatEdgeOnly, &Settings::PatFile };
constexpr EffectLength patternLengths[] = { { &Settings::PatDepth, SettingRanges::PatDepth } };
constexpr EffectSetting borderReads[]
    = { &Settings::BorderRed, &Settings::BorderGreen, &Settings::BorderBlue };
constexpr EffectLength borderLengths[] = { { &Settings::BorderWidth, SettingRanges::BorderWidth } };
constexpr EffectSetting frameReads[] = { &Settings::FramePath };

// The chain, in its fixed order: the tone effects work on the plain
// thumbnail; the border effects grow the picture, so the frame comes last and
// surrounds the coloured border.
//
// Adding an effect is adding its row here: its switch, its step, what it
// settles before a run, the settings it reads and which of them are lengths
// in pixels, and whether it keeps the photo's look. Folder runs, the command
// line, the window's previews and the album then run it, an album made
// before is made again when one of its settings changes, and its larger
// thumbnails are drawn with its lengths scaled. What else it needs: the
// effect itself in effects/ (listed in src/CMakeLists.txt); its switch and
// parameters in common/settings.h with their defaults (settings.cpp), ranges
// (settingsranges.h) and stored lines (extrasettings.cpp, as Orvella.ini's
// lines are fixed); in the window, its switch and settings commands
// (ui/commandtable.*; a test asks for the switch), its settings dialog
// (ui/dialogs/), its button pictures (ui/buttonicons.cpp) and its help page
// and keywords (assets/help/; a test asks for them).
const EffectStep effectChain[] = {
    { &Settings::UseSepia, sepiaStep, nullptr, sepiaReads },
    { &Settings::UseButtonizer, buttonizerStep, nullptr, buttonizerReads, buttonizerLengths },
    { &Settings::UsePattern, patternStep, preparePattern, patternReads, patternLengths },
    { &Settings::UseBorder, borderStep, nullptr, borderReads, borderLengths },
    { &Settings::UseFrame, frameStep, prepareFrame, frameReads },
};

const auto switchesInOrder = [] {
    std::array<qint16 Settings::*, std::size(effectChain)> switches {};
    for (std::size_t i = 0; i < switches.size(); ++i)
        switches[i] = effectChain[i].useSwitch;
    return switches;
}();

// The chain every job runs: the table, unless a test has added a row.
struct ChainInUse
{
    std::span<const EffectStep> steps;
    std::span<qint16 Settings::*const> switches;
};

ChainInUse chainInUse { effectChain, switchesInOrder };

} // namespace

bool effectSwitchedOn(qint16 useSwitch)
{
    return useSwitch != 0;
}

void runEffectChain(JobContext &job)
{
    for (const EffectStep &step : chainInUse.steps) {
        if (effectSwitchedOn(job.settings.*step.useSwitch))
            step.apply(job);
    }
}

std::span<qint16 Settings::*const> effectSwitches()
{
    return chainInUse.switches;
}

bool isEffectSwitch(qint16 Settings::*setting)
{
    const std::span<qint16 Settings::*const> switches = effectSwitches();
    return std::find(switches.begin(), switches.end(), setting) != switches.end();
}

Settings withOnlyEffect(const Settings &settings, qint16 Settings::*useSwitch)
{
    Settings only = settings;
    for (qint16 Settings::*flag : effectSwitches())
        only.*flag = flag == useSwitch ? 1 : 0;
    return only;
}

void prepareEffectChain(Settings &settings, JobHost &host, RunMemory &run)
{
    for (const EffectStep &step : chainInUse.steps) {
        if (step.prepare && effectSwitchedOn(settings.*step.useSwitch))
            step.prepare(settings, host, run);
    }
}

QList<EffectSetting> effectChainSettings()
{
    QList<EffectSetting> settings;
    auto add = [&settings](EffectSetting setting) {
        if (!settings.contains(setting))
            settings.append(setting);
    };
    for (const EffectStep &step : chainInUse.steps) {
        add(step.useSwitch);
        for (const EffectSetting &setting : step.reads)
            add(setting);
        for (const EffectLength &length : step.lengths)
            add(length.setting);
    }
    return settings;
}

bool effectsKeepThePhotosLook(const Settings &settings)
{
    return std::all_of(
        chainInUse.steps.begin(), chainInUse.steps.end(), [&settings](const EffectStep &step) {
            return step.keepsThePhotosLook || !effectSwitchedOn(settings.*step.useSwitch);
        });
}

Settings withEffectLengthsScaled(const Settings &settings, int factor)
{
    Settings scaled = settings;
    for (const EffectStep &step : chainInUse.steps) {
        for (const EffectLength &length : step.lengths)
            scaled.*length.setting = qint16(factor * length.range.held(settings.*length.setting));
    }
    return scaled;
}

ExtraEffectStepForTests::ExtraEffectStepForTests(const EffectStep &step)
    : m_steps(chainInUse.steps.begin(), chainInUse.steps.end())
    , m_switches(chainInUse.switches.begin(), chainInUse.switches.end())
{
    m_steps.push_back(step);
    m_switches.push_back(step.useSwitch);
    chainInUse = { m_steps, m_switches };
}

ExtraEffectStepForTests::~ExtraEffectStepForTests()
{
    chainInUse = { effectChain, switchesInOrder };
}

} // namespace Orvella
