#include "jpeg/MemoryBudget.h"
#include "fixtures/JpegFixtures.h"
#include "jpeg/JpegCodec.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace qm {
namespace {

using fixtures::JpegSpec;

TEST(MemoryBudgetTest, ATakeThatDoesNotFitWaitsUntilAShareIsGivenBack)
{
    MemoryBudget budget(100);
    ASSERT_TRUE(budget.take(80, nullptr));
    std::atomic<bool> stop{true};
    EXPECT_FALSE(budget.take(30, &stop)); // does not fit, and stopped: nothing taken
    EXPECT_EQ(budget.available(), 20);

    std::optional<MemoryShare> held(std::in_place, budget, 80);
    bool taken = false;
    std::thread waiter([&] { taken = budget.take(90, nullptr); });
    held.reset(); // gives the 80 back, so the waiter's 90 fit
    waiter.join();
    EXPECT_TRUE(taken);
    EXPECT_EQ(budget.available(), 10);
}

// What a decode leaves counted in its budget: the bitmap's pixels while the bitmap lives, nothing
// of libjpeg's own buffers (a progressive picture's coefficients among them) once it has ended.
TEST(MemoryBudgetTest, ADecodedBitmapKeepsItsPixelsShareUntilItIsFreed)
{
    const long whole = 64L * 1024 * 1024;
    for (const bool progressive : {false, true}) {
        MemoryBudget budget(whole);
        JpegCodec codec;
        codec.setMemoryBudget(&budget);
        codec.loadFromMemory(fixtures::makeJpeg(JpegSpec{.width = 1000, .height = 500, .progressive = progressive}));
        std::optional<Bitmap24> bitmap(std::in_place);
        codec.decode(*bitmap);
        EXPECT_EQ(budget.available(), whole - 3L * 1000 * 500) << progressive;
        Bitmap24 copy = *bitmap; // a copy shares the count, and the pixels stay counted while either lives
        bitmap.reset();
        EXPECT_EQ(budget.available(), whole - 3L * 1000 * 500) << progressive;
        copy.setSize(1, 1); // sized anew: its old pixels are gone
        EXPECT_EQ(budget.available(), whole) << progressive;
    }
}

TEST(MemoryBudgetTest, ADecodeWaitingForItsShareStopsWhenAskedAndTakesNothing)
{
    MemoryBudget budget(64L * 1024 * 1024);
    ASSERT_TRUE(budget.take(budget.available() - 1000, nullptr)); // another decode holds all but 1000 bytes
    std::atomic<bool> stop{false};
    JpegCodec codec;
    codec.setMemoryBudget(&budget);
    codec.setStopFlag(&stop);
    codec.loadFromMemory(fixtures::makeJpeg(JpegSpec{.width = 200, .height = 200}));
    Bitmap24 b;
    std::thread stopper([&] { stop = true; });
    EXPECT_THROW(codec.decode(b), JpegStopped);
    stopper.join();
    EXPECT_EQ(budget.available(), 1000);
    EXPECT_TRUE(b.isEmpty());
}

} // namespace
} // namespace qm
