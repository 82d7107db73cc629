/*
 * Gives the answers of a host with nobody to ask: a question gets No, a text prompt its initial
 * text, and progress and beep do nothing.
 */
#include "jobs/jobhost.h"

namespace Orvella {

JobHost::~JobHost() = default;

void JobHost::showMessageOnce(MessageIcon icon, const QString &text)
{
    {
        // The lock covers only the check and the insert, so showMessage, which may wait for the
        // user, runs without it.
        const std::lock_guard lock(m_shownOnceMutex);
        if (m_shownOnce.contains(text))
            return;
        m_shownOnce.insert(text);
    }
    showMessage(icon, text);
}

bool JobHost::askYesNo(MessageIcon, const QString &)
{
    return false;
}

QString JobHost::askText(const QString &, const QString &, const QString &initial)
{
    return initial;
}

void JobHost::openDocument(const QString &) {}

QString JobHost::choosePatternFile(const QString &)
{
    return {};
}

void JobHost::progress(int, int, const QString &) {}

void JobHost::progressDone() {}

void JobHost::beep() {}

} // namespace Orvella
