#pragma once
// The background thread that builds the stored thumbnails of the catalogue, cells in view first.
// It never touches a widget: it reads the grid's four shared numbers, builds records and posts.
#include "catalogue/Catalogue.h"
#include "thumbs/GridCounters.h"
#include "thumbs/RecordBuilder.h"
#include "thumbs/WorkerHost.h"

#include <atomic>
#include <thread>

namespace qm {

class ThumbThread {
public:
    // Starts the thread at once, below normal priority. grid, catalogue, builder and host must
    // outlive the object; the catalogue's length and records must not change while it exists.
    ThumbThread(const GridCounters& grid, const Catalogue& catalogue, RecordBuilder& builder, WorkerHost& host);
    // Joins the thread; call requestTerminate first for a quick end.
    ~ThumbThread();

    ThumbThread(const ThumbThread&) = delete;
    ThumbThread& operator=(const ThumbThread&) = delete;

    // Looked at between records: a build in progress is finished first.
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
    std::atomic<bool> m_terminate{false};
    std::thread m_thread;
};

} // namespace qm
