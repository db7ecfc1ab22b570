#include "thumbs/ThumbThread.h"
#include "fakes/FakeGrid.h"
#include "fakes/FakeThreadPriority.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>

namespace qm {
namespace {

// Records the builds as they end and the repaints asked for; a hook runs inside
// chosen builds. One object serves every build thread. A build publishes like the real builder:
// its thumbnail first, HasThumb last.
class Recorder : public RecordBuilder, public WorkerHost {
public:
    explicit Recorder(const Catalogue& catalogue) : m_catalogue(catalogue) {}

    void BuildStoredThumb(TThumbData& record) override { build(record, probe(record)); }
    ProbedSize probe(const TThumbData&) override { return ProbedSize{1, 1, true}; }
    void build(TThumbData& record, ProbedSize) override
    {
        int index = 0;
        while (m_catalogue[static_cast<size_t>(index)].get() != &record)
            ++index;
        if (duringBuild)
            duringBuild(index);
        record.ThumbStream = std::make_unique<QByteArray>(QByteArray::number(index));
        record.ThumbWidth.store(static_cast<std::uint16_t>(index + 1), std::memory_order_relaxed);
        std::lock_guard lock(mutex);
        built.push_back(index);
        events.push_back(index);
        record.HasThumb.store(true, std::memory_order_release);
    }
    void postUpdateView() override
    {
        std::lock_guard lock(mutex);
        ++posts;
        events.push_back(Repaint);
    }
    void showMessageAndWait(const QString&) override {}
    void waitWhileMessageShown() override {}
    void workerEnded() override
    {
        std::lock_guard lock(mutex);
        ended = true;
    }

    static constexpr int Repaint = -1;

    std::function<void(int index)> duringBuild;
    std::mutex mutex;
    std::vector<int> built;
    std::vector<int> events; // built indices and Repaint, in order
    int posts = 0;
    bool ended = false;

private:
    const Catalogue& m_catalogue;
};

// Every case runs with the worker building alone, and with a pool of two build threads.
class ThumbThreadTest : public ::testing::TestWithParam<int> {
protected:
    int threads() const { return GetParam(); }
    void makeCatalogue(int n)
    {
        for (int i = 0; i < n; ++i)
            catalogue.push_back(std::make_unique<TThumbData>());
        grid.count = n;
    }
    std::unique_ptr<ThumbThread> start()
    {
        return std::make_unique<ThumbThread>(grid, catalogue, recorder, recorder, priority, stop, slots,
                                             std::vector<RecordBuilder*>(threads() - 1, &recorder),
                                             [this](int position) {
                                                 std::lock_guard lock(recorder.mutex);
                                                 chosen.push_back(position);
                                             });
    }
    void run()
    {
        start()->join();
        // The worker, and each build thread of a pool, below normal priority.
        EXPECT_EQ(priority.lowered.load(), threads() == 1 ? 1 : 1 + threads());
    }
    static std::vector<int> range(int from, int to)
    {
        std::vector<int> r;
        for (int i = from; i <= to; ++i)
            r.push_back(i);
        return r;
    }
    // No record built twice, and those expected built.
    void expectBuiltOnce(const std::vector<int>& expected)
    {
        std::vector<int> sorted = recorder.built;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a record built twice";
        std::vector<int> wanted = expected;
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(sorted, wanted);
    }
    std::vector<int> chosenSoFar()
    {
        std::lock_guard lock(recorder.mutex);
        return chosen;
    }
    // The final repaint comes after every build.
    void expectFinalRepaintLast()
    {
        ASSERT_FALSE(recorder.events.empty());
        EXPECT_EQ(recorder.events.back(), Recorder::Repaint);
    }

    Catalogue catalogue;
    FakeGrid grid;
    Recorder recorder{catalogue};
    FakeThreadPriority priority;
    DecodeSlots slots{GetParam()};
    std::atomic<bool> stop{true}; // the worker clears it as it starts
    std::vector<int> chosen;      // positions in the order the run chose them
};

TEST_P(ThumbThreadTest, AnEmptyFolderEndsAtOnceWithoutRepaint)
{
    start()->join();
    EXPECT_TRUE(recorder.built.empty());
    EXPECT_EQ(recorder.posts, 0);
    EXPECT_TRUE(recorder.ended);
}

TEST_P(ThumbThreadTest, BuildsInOrderAndRepaintsForCellsInViewAndOnceAtTheEnd)
{
    makeCatalogue(100);
    run();
    expectBuiltOnce(range(0, 99));
    EXPECT_EQ(chosen, range(0, 99));
    // 4 columns x 3 rows from 0: positions 0 .. 12 in view, a repaint for each; and the final one.
    EXPECT_EQ(recorder.posts, 13 + 1);
    expectFinalRepaintLast();
}

TEST_P(ThumbThreadTest, AScrollWhileBuildingBuildsTheNewlyVisibleCellsNext)
{
    makeCatalogue(100);
    size_t chosenAtScroll = 0;
    // A pool's other thread does not run ahead of the scroll: builds past 5 wait for it.
    std::mutex gate;
    std::condition_variable scrolledNow;
    bool scrolled = false;
    recorder.duringBuild = [&](int index) {
        std::unique_lock lock(gate);
        if (index == 5) {
            chosenAtScroll = chosenSoFar().size();
            grid.first = 50;
            scrolled = true;
            scrolledNow.notify_all();
        } else if (index > 5) {
            scrolledNow.wait(lock, [&] { return scrolled; });
        }
    };
    run();
    expectBuiltOnce(range(0, 99));
    // After the scroll: the cell just before the first visible one and the rest of the folder from
    // there, then the top. A pool's free thread may have been given the next cell just before.
    std::vector<int> before(chosen.begin(), chosen.begin() + static_cast<long>(chosenAtScroll));
    std::vector<int> after(chosen.begin() + static_cast<long>(chosenAtScroll), chosen.end());
    if (threads() > 1 && !after.empty() && after.front() == 6) {
        before.push_back(6);
        after.erase(after.begin());
    }
    std::vector<int> expected = range(49, 99);
    for (int i = 0; i < 49; ++i)
        if (std::find(before.begin(), before.end(), i) == before.end())
            expected.push_back(i);
    EXPECT_EQ(after, expected);
    // One thread: 0 .. 4 in view before the scroll, 50 .. 62 after it, and the final one. A pool
    // also repaints for the cells in view it finished before the scroll, and for none it finished
    // after the view moved away.
    if (threads() == 1) {
        EXPECT_EQ(recorder.posts, 5 + 13 + 1);
    } else {
        EXPECT_GE(recorder.posts, 13 + 1);
        EXPECT_LE(recorder.posts, 13 + 1 + static_cast<int>(before.size()));
    }
    expectFinalRepaintLast();
}

TEST_P(ThumbThreadTest, ScrollingBackToTheTopRestartsAtTheFirstPosition)
{
    makeCatalogue(30);
    grid.first = -1; // a worker started before the grid's first repaint
    recorder.duringBuild = [this](int index) {
        if (index == 3)
            grid.first = 0;
    };
    run();
    expectBuiltOnce(range(0, 29)); // back to 0, the finished ones passed over
    EXPECT_EQ(chosen, range(0, 29));
}

TEST_P(ThumbThreadTest, InViewIncludesBothEnds)
{
    makeCatalogue(30);
    grid.first = 8;
    run();
    expectBuiltOnce(range(0, 29));     // nothing scrolled since the start
    EXPECT_EQ(recorder.posts, 13 + 1); // 8 .. 20 = 8 + 4 x 3, both ends in view; and the final one
}

TEST_P(ThumbThreadTest, TerminateDuringBuildsFinishesThemWithoutTheFinalRepaintOrAHalfPublishedRecord)
{
    makeCatalogue(50);
    // Every build thread is held inside a build before the stop is asked for.
    std::mutex gate;
    std::condition_variable opened;
    int holding = 0;
    bool release = false;
    recorder.duringBuild = [&](int index) {
        if (index < 2)
            return;
        std::unique_lock lock(gate);
        ++holding;
        opened.notify_all();
        opened.wait(lock, [&] { return release; });
    };
    std::unique_ptr<ThumbThread> worker = start();
    {
        std::unique_lock lock(gate);
        opened.wait(lock, [&] { return holding == threads(); });
    }
    worker->requestTerminate();
    {
        std::lock_guard lock(gate);
        release = true;
    }
    opened.notify_all();
    worker->join();
    expectBuiltOnce(range(0, 1 + threads()));
    // Records 0 .. 2 (and 3) were in view: their repaints, and no final one.
    EXPECT_EQ(recorder.posts, 2 + threads());
    EXPECT_EQ(recorder.events.back(), Recorder::Repaint);
    EXPECT_TRUE(recorder.ended);
    for (size_t i = 0; i < catalogue.size(); ++i) {
        const TThumbData& record = *catalogue[i];
        const bool has = record.HasThumb.load(std::memory_order_acquire);
        EXPECT_EQ(has, record.ThumbStream != nullptr) << i;
        EXPECT_EQ(has, record.ThumbWidth.load() == i + 1) << i;
    }
}

TEST_P(ThumbThreadTest, AFailureThatEscapesTheBuilderEndsTheRunSilently)
{
    makeCatalogue(10);
    recorder.duringBuild = [](int index) {
        if (index == 4)
            throw std::runtime_error("no memory");
    };
    run();
    // With a pool, the other thread may finish builds it was given before the failure was seen.
    std::vector<int> expected = range(0, 3);
    const std::set<int> built(recorder.built.begin(), recorder.built.end());
    for (int beside = 5; beside < 10 && threads() > 1; ++beside)
        if (built.count(beside))
            expected.push_back(beside);
    expectBuiltOnce(expected);
    EXPECT_FALSE(catalogue[4]->HasThumb.load());
    EXPECT_EQ(recorder.posts, static_cast<int>(expected.size())); // for each record built, no final one
    EXPECT_TRUE(recorder.ended);
}

INSTANTIATE_TEST_SUITE_P(Threads, ThumbThreadTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 1 ? std::string("OneThread") : std::string("TwoThreads");
                         });

} // namespace
} // namespace qm
