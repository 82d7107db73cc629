#pragma once

#include "common/jobhost.h"
#include "common/runmemory.h"
#include "common/settings.h"
#include "effects/randomunit.h"
#include "imaging/workingpictures.h"

#include <QString>

namespace Orvella {

// Everything one thumbnail job works with: the settings (read only while it
// runs), the current file inside settings.CurDir, its own pictures, its host,
// and the memory of the run it belongs to. A folder run gives each worker a
// context of its own that shares the run's memory.
struct JobContext
{
    const Settings &settings;
    QString CurFile;
    WorkingPictures &pictures;
    JobHost &host;
    RunMemory &run;
    QString programFolder;
    // Noise for the effects that add some (the sepia caption's ink).
    RandomUnit random = RandomUnit::seededFromClock();
};

} // namespace Orvella
