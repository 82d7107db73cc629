// One budget for what a run's decoders hold at once: a second large image
// waits for the first; one larger than the whole budget is refused, saying
// what it declares and needs.
#include "common/memorybudget.h"
#include "imaging/imageloader.h"

#include "jobs/failuremessages.h"
#include "support/fixtures.h"
#include "support/formatfixtures.h"
#include "support/loaderfixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using namespace Orvella;
using namespace Orvella::Testing;

TEST(MemoryBudget, ASecondReservationWaitsUntilTheFirstIsGivenBack)
{
    MemoryBudget budget(100);
    std::optional<MemoryBudget::Reservation> first = budget.reserve(70);
    ASSERT_TRUE(first);
    std::atomic<bool> secondHeld = false;

    auto second = std::async(std::launch::async, [&] {
        std::optional<MemoryBudget::Reservation> held = budget.reserve(50);
        secondHeld = true;
        return held.has_value();
    });
    // Not proof that it waits for ever, but it must not get through while
    // the first holds its share.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(secondHeld);
    first.reset();

    EXPECT_TRUE(second.get());
    EXPECT_EQ(budget.inUse(), 0);
    EXPECT_FALSE(budget.reserve(101)) << "more than the whole budget can never be had";
    EXPECT_TRUE(budget.reserve(100));
}

TEST(MemoryBudget, AnImageNeedingMoreThanTheRunsBudgetIsRefusedWithItsFigures)
{
    // 1000 × 600 pixels decode to 2.4 MB, more than this budget.
    MemoryBudget small(1024 * 1024);
    const struct
    {
        const char *format;
        QByteArray bytes;
    } cases[] = {
        { "JPEG", encodeJpeg(gradientImage(1000, 600)) },
        { "BMP", encodeWithQt(gradientImage(1000, 600), "bmp") },
        { "PNG", encodeWithQt(gradientImage(1000, 600), "png") },
        { "TIFF", encodeWithQt(gradientImage(1000, 600), "tiff") },
        { "HEIC", encodeHeif(gradientImage(1000, 600), HeifKind::Heic) },
    };

    for (const auto &c : cases) {
        const Result<Picture> refused
            = decodePictureBytes(c.bytes, {}, DefaultMaxImagePixels, nullptr, &small);
        MemoryBudget ample(64 * 1024 * 1024);
        const Result<Picture> decoded
            = decodePictureBytes(c.bytes, {}, DefaultMaxImagePixels, nullptr, &ample);

        ASSERT_FALSE(refused) << c.format;
        EXPECT_TRUE(failureText(refused.error()).contains(QStringLiteral("1000 × 600")))
            << qPrintable(failureText(refused.error()));
        EXPECT_TRUE(failureText(refused.error()).contains(QStringLiteral("limit of 1 MB")))
            << qPrintable(failureText(refused.error()));
        ASSERT_TRUE(decoded) << c.format;
        EXPECT_EQ(ample.inUse(), 0) << c.format << ": given back once decoded";
        EXPECT_EQ(small.inUse(), 0) << c.format;
    }
}

// A HEIC or AVIF decode holds its codec's state beside the pictures: even a
// small one counts it, so that many at once on many cores keep to the budget.
TEST(MemoryBudget, AHeifDecodeCountsItsCodecsStateToo)
{
    for (const HeifKind kind : { HeifKind::Heic, HeifKind::Avif }) {
        const QByteArray small = encodeHeif(gradientImage(64, 48), kind);
        MemoryBudget sixteen(16 * 1024 * 1024);
        MemoryBudget sixtyFour(64 * 1024 * 1024);

        const Result<Picture> refused
            = decodePictureBytes(small, {}, DefaultMaxImagePixels, nullptr, &sixteen);
        const Result<Picture> decoded
            = decodePictureBytes(small, {}, DefaultMaxImagePixels, nullptr, &sixtyFour);

        EXPECT_FALSE(refused) << int(kind);
        ASSERT_TRUE(decoded) << int(kind) << ": " << qPrintable(failureText(decoded.error()));
        EXPECT_EQ(sixtyFour.inUse(), 0);
    }
}

// A worker keeps its image's share from the decoding until its pictures are
// made, with what the decoder does not count: the next large image waits
// for all of it, not only for the decoding.
TEST(MemoryBudget, WhatAHoldReservesStaysHeldUntilTheHoldGoes)
{
    MemoryBudget budget(100);
    std::atomic<bool> decoded = false;
    std::atomic<bool> done = false;
    std::promise<void> finish;

    auto worker = std::async(std::launch::async, [&] {
        const MemoryBudget::Hold hold(&budget, 10);
        {
            std::optional<MemoryBudget::Reservation> decoding = budget.reserve(50);
            EXPECT_TRUE(decoding);
            // A second decode within the same image counts at the larger
            // of the two, and never waits.
            EXPECT_TRUE(budget.reserve(40));
        }
        decoded = true;
        finish.get_future().wait();
        done = true;
    });
    while (!decoded)
        std::this_thread::yield();
    EXPECT_EQ(budget.inUse(), 60); // the decoding's 50 and the hold's 10

    std::atomic<bool> secondHeld = false;
    auto second = std::async(std::launch::async, [&] {
        std::optional<MemoryBudget::Reservation> held = budget.reserve(50);
        secondHeld = true;
        return held.has_value();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(secondHeld) << "the decoding is over, but its image is not";
    finish.set_value();
    worker.get();

    EXPECT_TRUE(done);
    EXPECT_TRUE(second.get());
    EXPECT_EQ(budget.inUse(), 0);
}

// Part of a run's budget is left to what no reservation counts: a
// reservation waits rather than take it, unless nothing else is held.
TEST(MemoryBudget, ThePartKeptFreeIsTakenOnlyByAReservationThatComesAlone)
{
    MemoryBudget budget(100, 30);

    std::optional<MemoryBudget::Reservation> alone = budget.reserve(90);
    ASSERT_TRUE(alone);
    alone.reset();
    std::optional<MemoryBudget::Reservation> first = budget.reserve(40);
    std::atomic<bool> secondHeld = false;
    auto second = std::async(std::launch::async, [&] {
        std::optional<MemoryBudget::Reservation> held = budget.reserve(40);
        secondHeld = true;
        return held.has_value();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(secondHeld) << "40 + 40 would take the part kept free";
    first.reset();

    EXPECT_TRUE(second.get());
    EXPECT_TRUE(budget.reserve(30));
}
