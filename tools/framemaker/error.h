#pragma once

#include <QString>

namespace Orvella::FrameMaker {

// Errors are reported as text on the way out; an empty string means it worked.
using Error = QString;

} // namespace Orvella::FrameMaker
