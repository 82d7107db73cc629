#include "effects/randomunit.h"

#include <atomic>
#include <chrono>

namespace Orvella {

RandomUnit RandomUnit::seededFromClock()
{
    // Two jobs starting in the same clock tick still get different noise.
    static std::atomic<quint32> started = 0;
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return RandomUnit(quint32(ticks) ^ quint32(ticks >> 32) ^ (started++ * 0x9e3779b9u));
}

} // namespace Orvella
