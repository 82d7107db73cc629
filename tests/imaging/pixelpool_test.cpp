/*
 * Checks how PixelPool lends pixel blocks to QImages and takes them back. A block returns when the
 * last image sharing it goes, can then serve a later request, and is recognised here by its
 * address.
 */
#include "imaging/pixelpool.h"

#include "imaging/picture.h"

#include <gtest/gtest.h>

using namespace Orvella;

namespace {

// Comes to 4,320,000 bytes at four bytes a pixel.
const QSize Large(1200, 900); // over the pooled minimum

} // namespace

TEST(PixelPool, AReleasedBlockServesTheNextPictureOfTheSameOrSmallerSize)
{
    PixelPool pool;
    const uchar *first = nullptr;
    {
        QImage image = pool.allocate(Large);
        ASSERT_FALSE(image.isNull());
        first = image.constBits();
        const QImage shared = image; // the block stays out while any copy lives
        image = QImage();
        EXPECT_EQ(pool.freeBytes(), 0);
    }
    EXPECT_GE(pool.freeBytes(), qsizetype(Large.width()) * Large.height() * 4);

    // Another shape with the same number of bytes, so the free block fits. It is then taken, and
    // the smaller request must get a different one.
    const QImage again = pool.allocate(QSize(900, 1200));
    const QImage smaller = pool.allocate(QSize(1000, 500));

    EXPECT_EQ(again.constBits(), first);
    EXPECT_NE(smaller.constBits(), first);
    EXPECT_EQ(again.format(), PixelFormat);
    EXPECT_EQ(again.bytesPerLine(), 900 * 4);
}

TEST(PixelPool, KeepsAFewFreeBlocksAndImagesMayOutliveIt)
{
    auto pool = std::make_unique<PixelPool>();
    {
        QList<QImage> images;
        // Held together, so each needs its own block; all are released at the end of the scope.
        for (int i = 0; i < PixelPool::MaxFreeBlocks + 2; ++i)
            images.append(pool->allocate(Large));
    }
    const qsizetype kept = pool->freeBytes();
    EXPECT_GT(kept, 0);
    EXPECT_LE(kept,
        PixelPool::MaxFreeBlocks * (qsizetype(Large.width()) * Large.height() * 4 + (2 << 20)));

    QImage survivor = pool->allocate(Large);
    // The image must keep its block usable after the pool has gone; the fill writes to it.
    pool.reset();
    survivor.fill(Qt::red);

    EXPECT_EQ(survivor.pixelColor(5, 5), QColor(Qt::red));
}

TEST(PixelPool, SmallAndEmptySizesNeedNoBlock)
{
    PixelPool pool;

    const QImage small = pool.allocate(QSize(10, 10));
    const QImage empty = pool.allocate(QSize(0, 10));

    EXPECT_EQ(small.size(), QSize(10, 10));
    EXPECT_EQ(small.format(), PixelFormat);
    EXPECT_TRUE(empty.isNull());
}
