#pragma once

#include "app/settings.h"
#include "effects/randomunit.h"
#include "imaging/workingpictures.h"
#include "jobs/jobhost.h"

#include <QString>

namespace Orvella {

// Everything one thumbnail job works with: the settings (read only while it
// runs), the current file inside settings.CurDir, its own pictures, and its
// host. A folder run gives each worker a context of its own.
struct JobContext
{
    const Settings &settings;
    QString CurFile;
    WorkingPictures &pictures;
    JobHost &host;
    QString programFolder;
    // Noise for the effects that add some (the sepia caption's ink).
    RandomUnit random = RandomUnit::seededFromClock();
};

} // namespace Orvella
