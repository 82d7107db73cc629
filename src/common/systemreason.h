#pragma once

#include <QString>

#include <cstring>

namespace Orvella {

// The system's words for an errno value, as a failure's reason carries them.
inline QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace Orvella
