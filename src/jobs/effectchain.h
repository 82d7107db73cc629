#pragma once

#include "jobs/jobcontext.h"

#include <span>

namespace Orvella {

// Runs the effects that are switched on over the working picture, always in
// the order sepia tone, buttonizer, patterned border, coloured border, frame.
void runEffectChain(JobContext &job);

// Whether an effect's switch (UseSepia and the others) has it on: any value
// but 0, as the menus show it; a hand-edited 2 is kept in the file as it is.
bool effectSwitchedOn(qint16 useSwitch);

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

} // namespace Orvella
