#pragma once

#include "common/jobhost.h"
#include "common/runmemory.h"
#include "common/settings.h"
#include "effects/randomunit.h"
#include "imaging/workingpictures.h"

#include <QString>

#include <optional>

namespace Orvella {

// Everything one thumbnail job works with: the settings (read only while it
// runs), the current file inside settings.CurDir, its own pictures, its host,
// and the memory of the run it belongs to. A job's own context is made by
// runJob (jobstart.h); a part of a job gets one from jobPart below.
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

// What a part of a job has of its own; whatever is left empty is the job's.
struct JobPart
{
    const Settings *settings = nullptr;
    std::optional<QString> file = std::nullopt;
    WorkingPictures *pictures = nullptr;
    JobHost *host = nullptr;
    std::optional<RandomUnit> random = std::nullopt; // none: fresh noise, seeded from the clock
};

// The context of a part of `job` (a run on settings of its own, one image of
// a folder run on a worker, one picture of an album photo): it shares the
// job's run memory and program folder and takes what `part` gives.
inline JobContext jobPart(const JobContext &job, const JobPart &part)
{
    return JobContext { part.settings ? *part.settings : job.settings,
        part.file ? *part.file : job.CurFile, part.pictures ? *part.pictures : job.pictures,
        part.host ? *part.host : job.host, job.run, job.programFolder,
        part.random ? *part.random : RandomUnit::seededFromClock() };
}

} // namespace Orvella
