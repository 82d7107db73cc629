#include "jobs/jobhost.h"

namespace Orvella {

JobHost::~JobHost() = default;

} // namespace Orvella
