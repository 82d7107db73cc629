#include "jobs/effectchain.h"

#include "effects/border.h"
#include "effects/buttonizer.h"
#include "effects/pattern.h"
#include "effects/sepia.h"
#include "frames/framedrawing.h"
#include "jobs/jobmessages.h"

#include <algorithm>
#include <array>
#include <string_view>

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
// in pixels, whether it keeps the photo's look, and what users read of it.
// Folder runs, the command line, the window's previews and the album then run
// it, an album made before is made again when one of its settings changes, and
// its larger thumbnails are drawn with its lengths scaled. An effect without a
// dialog then needs nothing else but its code (a file in effects/, or a step
// here) and its test: its switch is a key of the extra-settings file
// (SwitchKey), the window offers its command and the help describes it from
// the row. An effect with settings of its own adds them to common/settings.h
// (defaults in settings.cpp, ranges in settingsranges.h, stored lines in
// extrasettings.cpp), its dialog (ui/dialogs/) with its command in
// ui/commandtable.* and its help page (assets/help/).
constexpr EffectStep effectChain[] = {
    { &Settings::UseSepia, sepiaStep, nullptr, sepiaReads },
    { &Settings::UseButtonizer, buttonizerStep, nullptr, buttonizerReads, buttonizerLengths },
    { &Settings::UsePattern, patternStep, preparePattern, patternReads, patternLengths },
    { &Settings::UseBorder, borderStep, nullptr, borderReads, borderLengths },
    { &Settings::UseFrame, frameStep, prepareFrame, frameReads },
};

const auto switchesInOrder = [] {
    std::array<EffectSwitch, std::size(effectChain)> switches {};
    for (std::size_t i = 0; i < switches.size(); ++i)
        switches[i] = effectChain[i].useSwitch;
    return switches;
}();

// The chain every job runs: the table, unless a test has added a row.
struct ChainInUse
{
    std::span<const EffectStep> steps;
    std::span<const EffectSwitch> switches;
};

ChainInUse chainInUse { effectChain, switchesInOrder };

// What the extra-settings file and the window need of a keyed row: a key of
// its own, and what users read of it.
constexpr bool keyedRowsAreComplete(std::span<const EffectStep> steps)
{
    for (std::size_t i = 0; i < steps.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (steps[i].useSwitch == steps[j].useSwitch)
                return false;
        }
    }
    for (const EffectStep &step : steps) {
        const SwitchKey *key = std::get_if<SwitchKey>(&step.useSwitch);
        const bool named
            = step.text.name && step.text.menuCaption && step.text.toolTip && step.text.help;
        if (key ? !(key->name && std::string_view(key->name).starts_with("Use") && named)
                : bool(step.text.name))
            return false;
    }
    return true;
}
static_assert(keyedRowsAreComplete(effectChain),
    "one row per switch; a key begins with Use and its row names what users read, a field's "
    "row does not");

} // namespace

qint16 switchValue(const Settings &settings, const EffectSwitch &useSwitch)
{
    if (const auto field = std::get_if<qint16 Settings::*>(&useSwitch))
        return settings.**field;
    return settings.effectSwitchesByKey.value(
        QString::fromLatin1(std::get<SwitchKey>(useSwitch).name), 0);
}

void setSwitch(Settings &settings, const EffectSwitch &useSwitch, qint16 value)
{
    if (const auto field = std::get_if<qint16 Settings::*>(&useSwitch))
        settings.**field = value;
    else
        settings.effectSwitchesByKey.insert(
            QString::fromLatin1(std::get<SwitchKey>(useSwitch).name), value);
}

bool effectSwitchedOn(qint16 useSwitch)
{
    return useSwitch != 0;
}

void runEffectChain(JobContext &job)
{
    for (const EffectStep &step : chainInUse.steps) {
        if (effectSwitchedOn(switchValue(job.settings, step.useSwitch)))
            step.apply(job);
    }
}

std::span<const EffectSwitch> effectSwitches()
{
    return chainInUse.switches;
}

bool isEffectSwitch(qint16 Settings::*setting)
{
    const std::span<const EffectSwitch> switches = effectSwitches();
    return std::find(switches.begin(), switches.end(), EffectSwitch(setting)) != switches.end();
}

QList<EffectStep> keyedEffectSteps()
{
    QList<EffectStep> keyed;
    for (const EffectStep &step : chainInUse.steps) {
        if (std::holds_alternative<SwitchKey>(step.useSwitch))
            keyed.append(step);
    }
    return keyed;
}

Settings withOnlyEffect(const Settings &settings, const EffectSwitch &useSwitch)
{
    Settings only = settings;
    for (const EffectSwitch &flag : effectSwitches())
        setSwitch(only, flag, flag == useSwitch ? 1 : 0);
    return only;
}

void prepareEffectChain(Settings &settings, JobHost &host, RunMemory &run)
{
    for (const EffectStep &step : chainInUse.steps) {
        if (step.prepare && effectSwitchedOn(switchValue(settings, step.useSwitch)))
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
        std::visit([&add](auto useSwitch) { add(useSwitch); }, step.useSwitch);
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
            return step.keepsThePhotosLook
                || !effectSwitchedOn(switchValue(settings, step.useSwitch));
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
