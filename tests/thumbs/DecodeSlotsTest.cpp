#include "thumbs/DecodeSlots.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

namespace qm {
namespace {

// Waiters for a busy slot are served by rank, whatever order they came in: the folder's cells in
// view, then the wizard, then the folder's other cells.
TEST(DecodeSlotsTest, AFreedSlotGoesToTheBestRankedWaiter)
{
    DecodeSlots slots(1);
    ASSERT_TRUE(slots.acquire(DecodeRank::FolderOther));
    std::mutex mutex;
    std::vector<DecodeRank> served;
    std::vector<std::thread> waiters;
    for (const DecodeRank rank : {DecodeRank::FolderOther, DecodeRank::Wizard, DecodeRank::FolderInView}) {
        waiters.emplace_back([&, rank] {
            const DecodeSlot slot(slots, rank);
            std::lock_guard lock(mutex);
            served.push_back(rank);
        });
        // Each waits before the next comes.
        while (slots.waiting() < static_cast<int>(waiters.size()))
            std::this_thread::yield();
    }
    slots.release();
    for (std::thread& waiter : waiters)
        waiter.join();
    EXPECT_EQ(served, (std::vector<DecodeRank>{DecodeRank::FolderInView, DecodeRank::Wizard, DecodeRank::FolderOther}));
}

TEST(DecodeSlotsTest, AStopEndsTheWaitWithoutASlot)
{
    DecodeSlots slots(1);
    ASSERT_TRUE(slots.acquire(DecodeRank::FolderInView));
    std::atomic<bool> stop{false};
    bool held = true;
    std::thread waiter([&] { held = slots.acquire(DecodeRank::Wizard, &stop); });
    while (slots.waiting() == 0)
        std::this_thread::yield();
    stop = true;
    waiter.join();
    EXPECT_FALSE(held);
    slots.release();
    EXPECT_TRUE(slots.acquire(DecodeRank::FolderOther)); // the one slot is free again, not lost
}

TEST(DecodeSlotsTest, TheEnvironmentSetsTheThreadCount)
{
    qunsetenv("QUILLMERE_THUMB_THREADS");
    const int cores = thumbThreadCount();
    for (const auto& [value, count] : std::vector<std::pair<QByteArray, int>>{
             {"3", 3}, {"1", 1}, {"64", 64}, {"0", cores}, {"65", cores}, {"-2", cores}, {"two", cores}}) {
        qputenv("QUILLMERE_THUMB_THREADS", value); // what is not a count from 1 to 64 leaves it to the cores
        EXPECT_EQ(thumbThreadCount(), count) << value.constData();
    }
    qunsetenv("QUILLMERE_THUMB_THREADS");
}

} // namespace
} // namespace qm
