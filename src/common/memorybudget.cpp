/*
 * Counts the bytes reserved by all threads in m_used, under m_mutex, and lets reserve() wait on
 * m_freed until fits() agrees. Without a Hold, the Reservation carries the bytes and returns them
 * through giveBack(). With one, the thread's m_held entry carries them, and the Hold's destructor
 * returns them in one go.
 */
#include "common/memorybudget.h"

#include <algorithm>
#include <utility>

namespace Orvella {

MemoryBudget::MemoryBudget(qint64 bytes, qint64 keptFree)
    : m_total(bytes)
    , m_keptFree(keptFree)
{ }

bool MemoryBudget::fits(qint64 bytes) const
{
    // With a total of 100 and 20 kept free, a lone reservation may take 100; once 50 are used, 30
    // more fit but 31 wait.
    if (m_used == 0)
        return bytes <= m_total;
    return m_used + bytes <= m_total - m_keptFree;
}

std::optional<MemoryBudget::Reservation> MemoryBudget::reserve(qint64 bytes)
{
    if (bytes < 0 || bytes > m_total)
        return std::nullopt;
    std::unique_lock lock(m_mutex);
    const auto hold = m_held.find(std::this_thread::get_id());
    if (hold == m_held.end()) {
        m_freed.wait(lock, [&] { return fits(bytes); });
        m_used += bytes;
        return Reservation(this, bytes);
    }
    // The reference outlives the wait below: a std::map keeps it valid while other threads add or
    // erase their own entries.
    Held &held = hold->second;
    if (held.kept == 0) {
        // Capped, since a sum above m_total would never fit and the wait never end: 90 plus 30
        // extra counts as 100 of 100.
        const qint64 first = std::min(bytes + held.extra, m_total);
        m_freed.wait(lock, [&] { return fits(first); });
        held.largest = bytes;
        held.kept = first;
        m_used += first;
    } else if (bytes > held.largest) {
        m_used += bytes - held.largest;
        held.kept += bytes - held.largest;
        held.largest = bytes;
    }
    return Reservation(this, 0); // the hold gives it back
}

MemoryBudget::Hold::Hold(MemoryBudget *budget, qint64 extra)
    : m_budget(budget)
{
    if (m_budget) {
        const std::lock_guard lock(m_budget->m_mutex);
        m_budget->m_held[std::this_thread::get_id()] = { std::max<qint64>(0, extra), 0, 0 };
    }
}

qint64 MemoryBudget::Hold::kept() const
{
    if (!m_budget)
        return 0;
    const std::lock_guard lock(m_budget->m_mutex);
    return m_budget->m_held.at(std::this_thread::get_id()).kept;
}

MemoryBudget::Hold::~Hold()
{
    if (!m_budget)
        return;
    qint64 kept = 0;
    {
        const std::lock_guard lock(m_budget->m_mutex);
        // The entry is found by thread id, so a Hold must end on the thread that made it.
        const auto hold = m_budget->m_held.find(std::this_thread::get_id());
        kept = hold->second.kept;
        m_budget->m_held.erase(hold);
    }
    m_budget->giveBack(kept);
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
    // Waiters want different amounts, so all wake and check again.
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
