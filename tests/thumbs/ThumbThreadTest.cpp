#include "thumbs/ThumbThread.h"
#include "fakes/FakeGrid.h"
#include "fakes/FakeThreadPriority.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>

namespace qm {
namespace {

// Records the order of builds and the repaints asked for; a hook runs inside chosen builds.
class Recorder : public RecordBuilder, public WorkerHost {
public:
    explicit Recorder(const Catalogue& catalogue) : m_catalogue(catalogue) {}

    void BuildStoredThumb(TThumbData& record) override
    {
        int index = 0;
        while (m_catalogue[static_cast<size_t>(index)].get() != &record)
            ++index;
        if (duringBuild)
            duringBuild(index);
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

class ThumbThreadTest : public ::testing::Test {
protected:
    void makeCatalogue(int n)
    {
        for (int i = 0; i < n; ++i)
            catalogue.push_back(std::make_unique<TThumbData>());
        grid.count = n;
    }
    void run()
    {
        ThumbThread worker(grid, catalogue, recorder, recorder, priority, stop);
        worker.join();
        EXPECT_EQ(priority.lowered.load(), 1);
    }
    std::vector<int> range(int from, int to)
    {
        std::vector<int> r;
        for (int i = from; i <= to; ++i)
            r.push_back(i);
        return r;
    }

    Catalogue catalogue;
    FakeGrid grid;
    Recorder recorder{catalogue};
    FakeThreadPriority priority;
    std::atomic<bool> stop{true}; // the worker clears it as it starts
};

TEST_F(ThumbThreadTest, AnEmptyFolderEndsAtOnceWithoutRepaint)
{
    run();
    EXPECT_TRUE(recorder.built.empty());
    EXPECT_EQ(recorder.posts, 0);
    EXPECT_TRUE(recorder.ended);
}

TEST_F(ThumbThreadTest, BuildsInOrderAndRepaintsForCellsInViewAndOnceAtTheEnd)
{
    makeCatalogue(100);
    run();
    EXPECT_EQ(recorder.built, range(0, 99));
    // 4 columns x 3 rows from 0: positions 0 .. 12 in view, each followed by its repaint.
    EXPECT_EQ(recorder.posts, 13 + 1);
    EXPECT_EQ(recorder.events[1], Recorder::Repaint);
    EXPECT_EQ(recorder.events[24], 12);
    EXPECT_EQ(recorder.events[25], Recorder::Repaint);
    EXPECT_EQ(recorder.events[26], 13);
    EXPECT_EQ(recorder.events[27], 14);                   // out of view: no repaint
    EXPECT_EQ(recorder.events.back(), Recorder::Repaint); // the final one after record 99
    EXPECT_EQ(recorder.events[recorder.events.size() - 2], 99);
}

TEST_F(ThumbThreadTest, AScrollWhileBuildingJumpsToTheCellBeforeTheFirstVisible)
{
    makeCatalogue(100);
    recorder.duringBuild = [this](int index) {
        if (index == 5)
            grid.first = 50;
    };
    run();
    std::vector<int> expected = range(0, 5);
    for (int i : range(49, 99))
        expected.push_back(i);
    for (int i : range(6, 48))
        expected.push_back(i);
    EXPECT_EQ(recorder.built, expected);
    // 0 .. 4 in view before the scroll, 50 .. 62 after it; 49 and 5 lie outside; then the final one.
    EXPECT_EQ(recorder.posts, 5 + 13 + 1);
    EXPECT_EQ(recorder.events.back(), Recorder::Repaint);
}

TEST_F(ThumbThreadTest, ScrollingBackToTheTopRestartsAtTheFirstPosition)
{
    makeCatalogue(30);
    grid.first = -1; // a worker started before the grid's first repaint
    recorder.duringBuild = [this](int index) {
        if (index == 3)
            grid.first = 0;
    };
    run();
    EXPECT_EQ(recorder.built, range(0, 29)); // back to 0, the finished ones passed over
}

TEST_F(ThumbThreadTest, InViewIncludesBothEnds)
{
    makeCatalogue(30);
    grid.first = 8;
    run();
    EXPECT_EQ(recorder.built, range(0, 29)); // nothing scrolled since the start
    EXPECT_EQ(recorder.posts, 13 + 1);       // 8 .. 20 = 8 + 4 x 3, both ends in view; and the final one
}

TEST_F(ThumbThreadTest, TerminateDuringABuildFinishesItWithoutTheFinalRepaint)
{
    makeCatalogue(50);
    std::mutex gate;
    std::condition_variable opened;
    bool building = false, release = false;
    recorder.duringBuild = [&](int index) {
        if (index != 2)
            return;
        std::unique_lock lock(gate);
        building = true;
        opened.notify_all();
        opened.wait(lock, [&] { return release; });
    };
    ThumbThread worker(grid, catalogue, recorder, recorder, priority, stop);
    {
        std::unique_lock lock(gate);
        opened.wait(lock, [&] { return building; });
    }
    worker.requestTerminate();
    {
        std::lock_guard lock(gate);
        release = true;
    }
    opened.notify_all();
    worker.join();
    EXPECT_EQ(recorder.built, range(0, 2));
    EXPECT_TRUE(catalogue[2]->HasThumb.load());
    // Records 0 .. 2 were in view: their repaints, and no final one.
    EXPECT_EQ(recorder.posts, 3);
    EXPECT_EQ(recorder.events.back(), Recorder::Repaint);
    EXPECT_TRUE(recorder.ended);
}

TEST_F(ThumbThreadTest, AFailureThatEscapesTheBuilderEndsTheRunSilently)
{
    makeCatalogue(10);
    recorder.duringBuild = [](int index) {
        if (index == 4)
            throw std::runtime_error("no memory");
    };
    run();
    EXPECT_EQ(recorder.built, range(0, 3));
    EXPECT_FALSE(catalogue[4]->HasThumb.load());
    EXPECT_EQ(recorder.posts, 4); // for records 0 .. 3, and no final one
    EXPECT_TRUE(recorder.ended);
}

} // namespace
} // namespace qm
