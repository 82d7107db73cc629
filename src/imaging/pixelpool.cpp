/*
 * Recycles large, aligned pixel buffers between QImages. A request takes a block off a
 * mutex-guarded free list, or allocates one, and the block then travels in a heap-allocated lease
 * that QImage passes to its clean-up function. That function puts the block back on the list if
 * the list still exists, and otherwise frees it. A block in use is owned by its lease and absent
 * from the list, so it cannot be handed out twice.
 */
#include "imaging/pixelpool.h"

#include "imaging/picture.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace Orvella {

namespace {

struct FreeMemory
{
    void operator()(uchar *bytes) const { std::free(bytes); }
};

struct Block
{
    std::unique_ptr<uchar, FreeMemory> bytes;
    qsizetype capacity = 0;
};

// A new block, not value-initialised: the caller overwrites every pixel, and
// zeroing would only touch the pages twice. Aligned to and marked for huge
// pages, so that the first picture faults in 2 MB at a time, not 4 KB.
Block newBlock(qsizetype bytes)
{
    constexpr std::size_t HugePage = std::size_t(2) << 20;
    // Rounds up to whole huge pages: 5,000,000 bytes become 3 pages, 6,291,456 bytes.
    const std::size_t size = (std::size_t(bytes) + HugePage - 1) / HugePage * HugePage;
    void *memory = nullptr;
    if (posix_memalign(&memory, HugePage, size) != 0)
        return {};
#ifdef MADV_HUGEPAGE
    madvise(memory, size, MADV_HUGEPAGE);
#endif
    Block block;
    block.bytes.reset(static_cast<uchar *>(memory));
    block.capacity = qsizetype(size);
    return block;
}

} // namespace

struct PixelPool::Shelf
{
    mutable std::mutex mutex;
    std::vector<Block> free; // smallest first

    Block take(qsizetype bytes)
    {
        {
            // The lock ends with this scope, so a new block is allocated without holding up other
            // threads.
            const std::lock_guard lock(mutex);
            // The list is in ascending order, so the first fit is also the smallest.
            const auto fits = std::find_if(
                free.begin(), free.end(), [&](const Block &b) { return b.capacity >= bytes; });
            if (fits != free.end()) {
                Block block = std::move(*fits);
                free.erase(fits);
                return block;
            }
        }
        return newBlock(bytes);
    }

    void giveBack(Block block)
    {
        const std::lock_guard lock(mutex);
        // Keeps the order take() relies on. With 2, 4 and 4 MiB free, a returned 6 MiB block goes
        // last and the 2 MiB one is then dropped.
        const auto at = std::upper_bound(free.begin(), free.end(), block.capacity,
            [](qsizetype capacity, const Block &b) { return capacity < b.capacity; });
        free.insert(at, std::move(block));
        // Keep the largest: they fit every later picture.
        if (int(free.size()) > MaxFreeBlocks)
            free.erase(free.begin());
    }
};

namespace {

// What an image on a block carries to its clean-up.
struct Lease
{
    // Weak, so that outstanding images do not keep the free list alive.
    std::weak_ptr<PixelPool::Shelf> shelf;
    Block block;
};

void releaseLease(void *info)
{
    // Owns the lease from here: a block not given back is freed with it.
    std::unique_ptr<Lease> lease(static_cast<Lease *>(info));
    if (const std::shared_ptr<PixelPool::Shelf> shelf = lease->shelf.lock())
        shelf->giveBack(std::move(lease->block));
}

} // namespace

PixelPool::PixelPool()
    : m_shelf(std::make_shared<Shelf>())
{ }

PixelPool::~PixelPool() = default;

QImage PixelPool::allocate(QSize size)
{
    if (size.isEmpty())
        return QImage();
    const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
    const qsizetype bytes = bytesPerLine * size.height();
    if (bytes / bytesPerLine != size.height())
        return QImage();
    // 512 × 512 is exactly 1 MiB and is pooled; 512 × 511 is not.
    if (bytes < MinPooledBytes)
        return QImage(size, PixelFormat);

    Block block = m_shelf->take(bytes);
    if (!block.bytes)
        return QImage();
    // Read before the move below empties the block.
    uchar *data = block.bytes.get();
    auto *lease = new Lease { m_shelf, std::move(block) };
    QImage image(data, size.width(), size.height(), bytesPerLine, PixelFormat, releaseLease, lease);
    // Without an image no clean-up will run, so the lease is released here.
    if (image.isNull())
        releaseLease(lease);
    return image;
}

qsizetype PixelPool::freeBytes() const
{
    const std::lock_guard lock(m_shelf->mutex);
    qsizetype total = 0;
    for (const Block &b : m_shelf->free)
        total += b.capacity;
    return total;
}

} // namespace Orvella
