#pragma once

#include "jobs/jobcontext.h"

#include <utility>

namespace Orvella {

// The one way a job is started, wherever it comes from (a window command,
// an effect preview, the command line, the album): `work` gets a context of
// its own over a copy of the settings, the pictures given (or fresh ones)
// and the memory of one run, and its result is returned. The job runs on the
// calling thread.
template<typename Work>
auto runJob(Settings settings, const QString &file, const QString &programFolder, JobHost &host,
    Work &&work, WorkingPictures *pictures = nullptr)
{
    WorkingPictures own;
    RunMemory run;
    JobContext job { settings, file, pictures ? *pictures : own, host, run, programFolder };
    return std::forward<Work>(work)(job);
}

} // namespace Orvella
