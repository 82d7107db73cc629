/*
 * Keeps a set of keys already offered and a table of answers behind one mutex, locked for the
 * whole of each call, so two threads offering the same key cannot both be first.
 */
#include "common/runmemory.h"

namespace Orvella {

bool RunMemory::firstTime(const QString &key)
{
    const std::lock_guard lock(m_mutex);
    if (m_seen.contains(key))
        return false;
    m_seen.insert(key);
    return true;
}

std::optional<QString> RunMemory::recall(const QString &key) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_answers.constFind(key);
    if (found == m_answers.constEnd())
        return std::nullopt;
    return *found;
}

void RunMemory::remember(const QString &key, const QString &answer)
{
    const std::lock_guard lock(m_mutex);
    m_answers.insert(key, answer);
}

} // namespace Orvella
