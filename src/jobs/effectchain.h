#pragma once

#include "common/settingsranges.h"
#include "jobs/jobcontext.h"

#include <QList>

#include <span>
#include <variant>
#include <vector>

namespace Orvella {

// Runs the effects that are switched on over the working picture, always in
// the order sepia tone, buttonizer, patterned border, coloured border, frame.
void runEffectChain(JobContext &job);

// Whether an effect's switch (UseSepia and the others) has it on: any value
// but 0, as the menus show it; a hand-edited 2 is kept in the file as it is.
bool effectSwitchedOn(qint16 useSwitch);

// A setting an effect reads, of whichever kind it is.
using EffectSetting = std::variant<qint16 Settings::*, float Settings::*, QString Settings::*>;

// A length in pixels an effect reads: the thumbnail at twice the size has it
// twice as long (held to its range first), so every size looks the same.
struct EffectLength
{
    qint16 Settings::*setting;
    SettingRange range;
};

// One effect as the chain knows it: one row of the chain's table, from which
// folder runs, the command line, the album and the window's previews learn
// all they need of it.
struct EffectStep
{
    qint16 Settings::*useSwitch;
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
};

// The effects' switches, in the chain's order: what the window offers to
// switch and what an effect's preview switches off but one.
std::span<qint16 Settings::*const> effectSwitches();
bool isEffectSwitch(qint16 Settings::*setting);

// The settings with only the effect of `useSwitch` on, the others off.
Settings withOnlyEffect(const Settings &settings, qint16 Settings::*useSwitch);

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
    std::vector<qint16 Settings::*> m_switches;
};

} // namespace Orvella
