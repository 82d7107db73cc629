#include "imaging/pixelpool.h"

#include "imaging/picture.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <vector>

namespace Orvella {

namespace {

struct Block
{
    std::unique_ptr<uchar[]> bytes;
    qsizetype capacity = 0;
};

} // namespace

struct PixelPool::Shelf
{
    mutable std::mutex mutex;
    std::vector<Block> free; // smallest first

    Block take(qsizetype bytes)
    {
        {
            const std::lock_guard lock(mutex);
            const auto fits = std::find_if(
                free.begin(), free.end(), [&](const Block &b) { return b.capacity >= bytes; });
            if (fits != free.end()) {
                Block block = std::move(*fits);
                free.erase(fits);
                return block;
            }
        }
        // Not value-initialised: the caller overwrites every pixel, and
        // zeroing would only fault the pages in twice.
        Block block;
        block.bytes.reset(new (std::nothrow) uchar[std::size_t(bytes)]);
        block.capacity = block.bytes ? bytes : 0;
        return block;
    }

    void giveBack(Block block)
    {
        const std::lock_guard lock(mutex);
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
    std::weak_ptr<PixelPool::Shelf> shelf;
    Block block;
};

void releaseLease(void *info)
{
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
    if (bytes < MinPooledBytes)
        return QImage(size, PixelFormat);

    Block block = m_shelf->take(bytes);
    if (!block.bytes)
        return QImage();
    uchar *data = block.bytes.get();
    auto *lease = new Lease { m_shelf, std::move(block) };
    QImage image(data, size.width(), size.height(), bytesPerLine, PixelFormat, releaseLease, lease);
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
