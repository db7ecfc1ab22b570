#pragma once
// The background thread that builds the stored thumbnails of the catalogue, cells in view first.
// It never touches a widget: it reads the grid's four shared numbers, builds records and posts.
#include "catalogue/Catalogue.h"
#include "platform/ThreadPriority.h"
#include "thumbs/GridCounters.h"
#include "thumbs/RecordBuilder.h"
#include "thumbs/WorkerHost.h"

#include <atomic>
#include <thread>

namespace qm {

class ThumbThread {
public:
    // Starts the thread at once, lowered by priority. The stop flag is cleared here and set by
    // requestTerminate; the builder may watch it too, to give a running build up. Everything passed
    // in must outlive the object; the catalogue's length and records must not change while it exists.
    ThumbThread(const GridCounters& grid, const Catalogue& catalogue, RecordBuilder& builder, WorkerHost& host,
                ThreadPriority& priority, std::atomic<bool>& stop);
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
    bool terminated() const { return m_terminate.load(std::memory_order_relaxed); }
    bool inView(int position) const;

    const GridCounters& m_grid;
    const Catalogue& m_catalogue;
    RecordBuilder& m_builder;
    WorkerHost& m_host;
    ThreadPriority& m_priority;
    std::atomic<bool>& m_terminate;
    std::thread m_thread;
};

} // namespace qm
