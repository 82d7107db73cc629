#pragma once

#include "jobs/jobcontext.h"

namespace Orvella {

// Runs the effects that are switched on over the working picture, always in
// the order sepia tone, buttonizer, patterned border, coloured border, frame.
// An effect runs only when its switch is exactly 1 (a hand-edited 2 is off).
void runEffectChain(JobContext &job);

// Before a run over many images: what the effects would otherwise ask about
// at every image (a missing pattern file) is settled once, in `settings`, and
// an incomplete frame is reported once, into the run's memory.
void prepareEffectChain(Settings &settings, JobHost &host, RunMemory &run);

} // namespace Orvella
