#pragma once

#include <QImage>
#include <QSize>

#include <memory>

namespace Orvella {

// Memory for large pictures that one job (one worker of a folder run) reuses
// from image to image. A fresh block of tens of megabytes costs the kernel a
// page fault and a zero fill for every 4 KB the first time it is written; a
// block used again costs nothing of the kind.
//
// allocate() hands out an image on a block; the block comes back to the pool
// when the last image sharing it is gone, on whichever thread that happens.
// The pool keeps a few free blocks and hands out the smallest that fits, so
// what it holds is bounded by the largest pictures the job has seen. Images
// may outlive the pool (their block is then freed with them). Thread-safe.
class PixelPool
{
public:
    PixelPool();
    ~PixelPool();
    PixelPool(const PixelPool &) = delete;
    PixelPool &operator=(const PixelPool &) = delete;

    // An image of the size in the program's pixel format, rows packed
    // (bytesPerLine() is 4 × width), its pixels undefined. Null when the
    // memory cannot be had. Small images are ordinary Qt images.
    QImage allocate(QSize size);

    // Free blocks kept for later; more are given back to the system.
    static constexpr int MaxFreeBlocks = 3;
    // Images smaller than this are not worth keeping memory for.
    static constexpr qsizetype MinPooledBytes = qsizetype(1) << 20;

    // Bytes held in free blocks (for tests).
    qsizetype freeBytes() const;

    // The free blocks, shared with the clean-up of the images handed out.
    struct Shelf;

private:
    std::shared_ptr<Shelf> m_shelf;
};

} // namespace Orvella
