#include "jobs/jobhost.h"

namespace Orvella {

JobHost::~JobHost() = default;

void JobHost::progress(int, int, const QString &) {}

void JobHost::progressDone() {}

void JobHost::beep() {}

} // namespace Orvella
