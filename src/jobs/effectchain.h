#pragma once

#include "common/settingsranges.h"
#include "jobs/jobcontext.h"

#include <QList>

#include <span>
#include <string_view>
#include <variant>
#include <vector>

namespace Orvella {

// Runs the effects that are switched on over the working picture, always in
// the order sepia tone, buttonizer, patterned border, coloured border, frame.
void runEffectChain(JobContext &job);

// Whether an effect's switch (UseSepia and the others) has it on: any value
// but 0, as the menus show it; a hand-edited 2 is kept in the file as it is.
bool effectSwitchedOn(qint16 useSwitch);

// The switch of an effect that Orvella.ini, whose lines are fixed, has no
// line for: its key in the extra-settings file ("UseGreyscale"), its value in
// Settings::effectSwitchesByKey. Keys begin with "Use", as the file keeps them.
struct SwitchKey
{
    const char *name;

    friend constexpr bool operator==(SwitchKey a, SwitchKey b)
    {
        return std::string_view(a.name) == std::string_view(b.name);
    }
};

// Where an effect's switch is kept: a field of the record (the five effects
// Orvella.ini has a line for) or a key of the extra-settings file.
using EffectSwitch = std::variant<qint16 Settings::*, SwitchKey>;

// The switch's value in `settings`; a key the record does not hold is 0 (off).
qint16 switchValue(const Settings &settings, const EffectSwitch &useSwitch);
void setSwitch(Settings &settings, const EffectSwitch &useSwitch, qint16 value);

// A setting an effect reads, of whichever kind it is.
using EffectSetting
    = std::variant<qint16 Settings::*, float Settings::*, QString Settings::*, SwitchKey>;

// A length in pixels an effect reads: the thumbnail at twice the size has it
// twice as long (held to its range first), so every size looks the same.
struct EffectLength
{
    qint16 Settings::*setting;
    SettingRange range;
};

// What users read of an effect whose switch is a key: the window builds its
// switch command from it (an item in the Create menu and a button on the
// style tool bar, after the other effects'), and the help lists it on its
// effects page and in its keyword index. The five effects of Orvella.ini
// have commands and help pages of their own and leave it empty.
struct EffectText
{
    const char *name = nullptr; // "Greyscale": the button's caption, the help's heading
    const char *menuCaption = nullptr; // "Add &Greyscale", its letter unused in the menu
    const char *toolTip = nullptr; // "Apply Greyscale"
    const char *help = nullptr; // one line on the help's effects page
    // The picture of another effect's button it shares ("Sepia", as the
    // window's pictures are named); null for the picture of added effects.
    const char *picture = nullptr;
};

// One effect as the chain knows it: one row of the chain's table, from which
// folder runs, the command line, the album, the window's switches and
// previews, the extra-settings file and the help learn all they need of it.
struct EffectStep
{
    EffectSwitch useSwitch;
    void (*apply)(JobContext &job);
    // Before a run over many images, when the effect is on: what it would
    // otherwise ask or say at every image, settled once. Null when nothing.
    void (*prepare)(Settings &settings, JobHost &host, RunMemory &run) = nullptr;
    // Every setting besides its switch and its lengths that its pictures
    // depend on: a change to any of them makes an album's pictures again.
    std::span<const EffectSetting> reads = {};
    std::span<const EffectLength> lengths = {};
    // Whether a thumbnail it has drawn on still looks like the photo, so that
    // the album's browser-ready copy (made without effects) may stand in for
    // it at the largest size. None of ours does.
    bool keepsThePhotosLook = false;
    // Set exactly when the switch is a key.
    EffectText text = {};
};

// The effects' switches, in the chain's order: what the window offers to
// switch and what an effect's preview switches off but one.
std::span<const EffectSwitch> effectSwitches();
bool isEffectSwitch(qint16 Settings::*setting);

// The rows whose switch is a key, in the chain's order: the effects the
// window and the help offer from their row.
QList<EffectStep> keyedEffectSteps();

// The settings with only the effect of `useSwitch` on, the others off.
Settings withOnlyEffect(const Settings &settings, const EffectSwitch &useSwitch);

// Before a run over many images: what the effects would otherwise ask about
// at every image (a missing pattern file) is settled once, in `settings`, and
// an incomplete frame is reported once, into the run's memory.
void prepareEffectChain(Settings &settings, JobHost &host, RunMemory &run);

// Every setting the chain's pictures depend on, whether its effect is on or
// off: each effect's switch, what it reads and its lengths.
QList<EffectSetting> effectChainSettings();

// Whether the chain leaves a thumbnail looking like the photo with these
// settings: no effect that changes the look is on.
bool effectsKeepThePhotosLook(const Settings &settings);

// The settings of a thumbnail `factor` times as large: every effect's
// lengths scaled (held to their ranges first, never wrapped).
Settings withEffectLengthsScaled(const Settings &settings, int factor);

// For tests only: while it lives, the chain has `step` as one more row at
// its end, as if its table had it. Made and destroyed while no job runs.
class ExtraEffectStepForTests
{
public:
    explicit ExtraEffectStepForTests(const EffectStep &step);
    ~ExtraEffectStepForTests();
    ExtraEffectStepForTests(const ExtraEffectStepForTests &) = delete;
    ExtraEffectStepForTests &operator=(const ExtraEffectStepForTests &) = delete;

private:
    std::vector<EffectStep> m_steps;
    std::vector<EffectSwitch> m_switches;
};

} // namespace Orvella
