#pragma once

#include <QString>

namespace Orvella::SampleMaker {

// Errors are reported as text on the way out; an empty string means it worked.
using Error = QString;

} // namespace Orvella::SampleMaker
