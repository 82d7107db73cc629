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

// The single-image job: the current image freshly loaded into a thumbnail and
// passed through the effect chain. Tells the user "No image loaded." when no
// image was ever loaded into this context. True when a thumbnail was made.
bool createThumbnail(JobContext &job);

} // namespace Orvella
