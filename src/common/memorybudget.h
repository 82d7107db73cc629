#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <mutex>
#include <optional>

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
    explicit MemoryBudget(qint64 bytes);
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

private:
    void giveBack(qint64 bytes);

    const qint64 m_total;
    mutable std::mutex m_mutex;
    std::condition_variable m_freed;
    qint64 m_used = 0;
};

} // namespace Orvella
