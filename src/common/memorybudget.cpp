/*
 * Shares one byte count among threads: reserve adds to it under the mutex, and a Reservation's
 * destructor takes the same amount off and wakes the waiters. A Reservation keeps a plain pointer
 * to its budget, so the budget must outlive it.
 */
#include "common/memorybudget.h"

#include <utility>

namespace Orvella {

MemoryBudget::MemoryBudget(qint64 bytes)
    : m_total(bytes)
{ }

std::optional<MemoryBudget::Reservation> MemoryBudget::reserve(qint64 bytes)
{
    if (bytes < 0 || bytes > m_total)
        return std::nullopt;
    std::unique_lock lock(m_mutex);
    // With a total of 100 and 70 in use, a request for 40 waits until use falls to 60.
    m_freed.wait(lock, [&] { return m_total - m_used >= bytes; });
    m_used += bytes;
    return Reservation(this, bytes);
}

qint64 MemoryBudget::inUse() const
{
    const std::lock_guard lock(m_mutex);
    return m_used;
}

void MemoryBudget::giveBack(qint64 bytes)
{
    {
        const std::lock_guard lock(m_mutex);
        m_used -= bytes;
    }
    // Waiters want different amounts, so waking just one could pick a request that still does not
    // fit.
    m_freed.notify_all();
}

MemoryBudget::Reservation::Reservation(MemoryBudget *budget, qint64 bytes)
    : m_budget(budget)
    , m_bytes(bytes)
{ }

MemoryBudget::Reservation::Reservation(Reservation &&other) noexcept
    : m_budget(std::exchange(other.m_budget, nullptr))
    , m_bytes(std::exchange(other.m_bytes, 0))
{ }

MemoryBudget::Reservation &MemoryBudget::Reservation::operator=(Reservation &&other) noexcept
{
    if (this != &other) {
        release();
        m_budget = std::exchange(other.m_budget, nullptr);
        m_bytes = std::exchange(other.m_bytes, 0);
    }
    return *this;
}

MemoryBudget::Reservation::~Reservation()
{
    release();
}

void MemoryBudget::Reservation::release()
{
    if (m_budget)
        m_budget->giveBack(m_bytes);
    m_budget = nullptr;
    m_bytes = 0;
}

} // namespace Orvella
