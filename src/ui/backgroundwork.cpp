#include "ui/backgroundwork.h"

#include <algorithm>

namespace Orvella {

BackgroundWork::BackgroundWork(QObject *parent)
    : QObject(parent)
{
    // Jobs, frame previews and effect previews may overlap; a folder run
    // makes its own worker threads.
    m_pool.setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
}

BackgroundWork::~BackgroundWork()
{
    stop();
}

void BackgroundWork::stop()
{
    // exchange() lets only the first call run the hooks; a later one, such as the destructor's,
    // just waits.
    if (!m_cancelled->exchange(true)) {
        for (const std::function<void()> &hook : std::as_const(m_stopHooks))
            hook();
    }
    m_pool.waitForDone();
}

int BackgroundWork::running() const
{
    return m_pool.activeThreadCount();
}

} // namespace Orvella
