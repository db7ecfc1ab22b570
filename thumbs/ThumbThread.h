#pragma once
// The background thread that builds the stored thumbnails of the catalogue, cells in view first.
// It never touches a widget: it reads the grid's four shared numbers, builds records and posts.
// Given helper builders, it only chooses the records and a pool of threads builds them, one per
// builder; without, it builds each record itself.
#include "catalogue/Catalogue.h"
#include "platform/ThreadPriority.h"
#include "thumbs/DecodeSlots.h"
#include "thumbs/GridCounters.h"
#include "thumbs/RecordBuilder.h"
#include "thumbs/WorkerHost.h"

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace qm {

class ThumbThread {
public:
    // Starts the thread at once, lowered by priority. The stop flag is cleared here and set by
    // requestTerminate; the builder may watch it too, to give a running build up. Everything passed
    // in must outlive the object; the catalogue's length and records must not change while it exists.
    // Each build holds one of the slots while it runs. helpers: further builders, each with a codec
    // of its own that watches the same stop flag; with any, builder and each helper get a thread.
    // chosen, when given, is told each record's position as the run chooses it, on the run's thread.
    ThumbThread(const GridCounters& grid, const Catalogue& catalogue, RecordBuilder& builder, WorkerHost& host,
                ThreadPriority& priority, std::atomic<bool>& stop, DecodeSlots& slots,
                std::vector<RecordBuilder*> helpers = {}, std::function<void(int position)> chosen = {});
    // Joins the thread; call requestTerminate first for a quick end.
    ~ThumbThread();

    ThumbThread(const ThumbThread&) = delete;
    ThumbThread& operator=(const ThumbThread&) = delete;

    // Looked at between records, and by a builder that watches the same flag inside a build.
    void requestTerminate() { m_terminate.store(true, std::memory_order_relaxed); }
    void join();

private:
    void run();
    void WorkLoop();
    // The same with the pool; false when a build failed with an error its builder did not handle.
    bool PoolWorkLoop();
    DecodeRank rankOf(int position) const;
    // Follows a scroll since seen; false when the position to go on from lies past the end.
    bool followScroll(int& position, int& seen) const;
    // Every record has its thumbnail, or is finished without one.
    bool allBuilt() const;
    bool terminated() const { return m_terminate.load(std::memory_order_relaxed); }
    bool inView(int position) const;

    const GridCounters& m_grid;
    const Catalogue& m_catalogue;
    RecordBuilder& m_builder;
    WorkerHost& m_host;
    ThreadPriority& m_priority;
    std::atomic<bool>& m_terminate;
    DecodeSlots& m_slots;
    std::vector<RecordBuilder*> m_helpers;
    std::function<void(int position)> m_chosen;
    std::thread m_thread;
};

} // namespace qm
