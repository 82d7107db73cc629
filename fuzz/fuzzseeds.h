#pragma once

#include <QString>

#include <cstdlib>

namespace Orvella {

// Started with ORVELLA_FUZZ_WRITE_SEEDS=<folder> (tests/fuzz.sh does so
// before fuzzing), a target writes its seeds there and exits; otherwise
// this does nothing. Called from LLVMFuzzerInitialize.
inline void writeSeedsWhenAsked(void (*writeSeeds)(const QString &folder))
{
    const QString seeds = qEnvironmentVariable("ORVELLA_FUZZ_WRITE_SEEDS");
    if (!seeds.isEmpty()) {
        writeSeeds(seeds);
        std::exit(0);
    }
}

} // namespace Orvella
