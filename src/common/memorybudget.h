#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace Orvella {

// The memory the decoders of one run may hold at once. A folder run decodes
// on several workers; each asks for what its image will need at its peak
// before decoding it, so two large images are decoded one after the other
// instead of side by side, and the run as a whole stays within the budget.
// An image that needs more than the whole budget is refused by its caller.
//
// Thread-safe. A reservation is given back when it goes; a worker holds at
// most one at a time, so a wait always ends when another decode does.
class MemoryBudget
{
public:
    // `keptFree` of the budget is left to what no reservation counts (the
    // program itself, the files' bytes): reservations wait while they
    // would take it, except one that comes while nothing else is held, which
    // may have all of `bytes`.
    explicit MemoryBudget(qint64 bytes, qint64 keptFree = 0);
    MemoryBudget(const MemoryBudget &) = delete;
    MemoryBudget &operator=(const MemoryBudget &) = delete;

    class Reservation
    {
    public:
        Reservation(Reservation &&other) noexcept;
        Reservation &operator=(Reservation &&other) noexcept;
        Reservation(const Reservation &) = delete;
        Reservation &operator=(const Reservation &) = delete;
        ~Reservation();

    private:
        friend class MemoryBudget;
        Reservation(MemoryBudget *budget, qint64 bytes);
        void release();

        MemoryBudget *m_budget = nullptr;
        qint64 m_bytes = 0;
    };

    // Holds `bytes` until the reservation goes, first waiting while the
    // other holders leave too little. Nothing when `bytes` exceeds the whole
    // budget: that could never be had.
    std::optional<Reservation> reserve(qint64 bytes);

    qint64 total() const { return m_total; }
    qint64 inUse() const;

    // While a hold lives on a thread, what that thread reserves is kept
    // until the hold goes, not only until the reservation does: a worker
    // keeps its image's share while it goes on working on the pictures
    // decoded from it, so the next large image waits for all of that. The
    // first reservation within it also takes `extra` (what the decoder does
    // not count: the file's bytes, the pictures made of it). The thread's
    // reservations count once, at their largest; one that comes while the
    // thread keeps a share already takes what more it needs without
    // waiting, so two holders never wait for each other.
    class Hold
    {
    public:
        Hold(MemoryBudget *budget, qint64 extra); // no budget: holds nothing
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;
        ~Hold();

        qint64 kept() const; // what it holds now

    private:
        MemoryBudget *m_budget;
    };

private:
    void giveBack(qint64 bytes);
    bool fits(qint64 bytes) const; // with m_mutex held

    const qint64 m_total;
    const qint64 m_keptFree;
    mutable std::mutex m_mutex;
    std::condition_variable m_freed;
    qint64 m_used = 0;
    struct Held
    {
        qint64 extra = 0;
        qint64 largest = 0; // of the reservations made within it
        qint64 kept = 0; // counted in m_used: largest + extra, once there is one
    };
    std::map<std::thread::id, Held> m_held; // threads with a hold
};

} // namespace Orvella
