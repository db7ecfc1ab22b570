#include "thumbs/ThumbThread.h"

namespace qm {

ThumbThread::ThumbThread(const GridCounters& grid, const Catalogue& catalogue, RecordBuilder& builder, WorkerHost& host,
                         ThreadPriority& priority, std::atomic<bool>& stop)
    : m_grid(grid), m_catalogue(catalogue), m_builder(builder), m_host(host), m_priority(priority), m_terminate(stop)
{
    m_terminate.store(false, std::memory_order_relaxed);
    m_thread = std::thread([this] { run(); });
}

ThumbThread::~ThumbThread() { join(); }

void ThumbThread::join()
{
    if (m_thread.joinable())
        m_thread.join();
}

void ThumbThread::run()
{
    // Below normal priority, so the interface keeps ahead of it.
    m_priority.lowerCurrentThread();
    try {
        WorkLoop();
    } catch (...) {
        // A failure the builder did not handle ends the run silently, as its end does.
    }
    m_host.workerEnded();
}

bool ThumbThread::inView(int position) const
{
    const int first = m_grid.firstVisible();
    return first <= position && position <= first + m_grid.columnCount() * m_grid.visibleRows();
}

void ThumbThread::WorkLoop()
{
    if (m_grid.itemCount() == 0)
        return;
    int position = 0;
    int seen = m_grid.firstVisible();
    for (;;) {
        while (position < m_grid.itemCount() && !terminated()) {
            const int first = m_grid.firstVisible();
            if (first != seen) {
                // The user scrolled: go on from the cell just before the first one in view.
                position = std::max(first - 1, 0);
                seen = first;
                if (position >= m_grid.itemCount())
                    break;
            }
            TThumbData& record = *m_catalogue[static_cast<size_t>(position)];
            if (!record.HasThumb.load(std::memory_order_acquire) && !terminated()) {
                m_builder.BuildStoredThumb(record);
                if (inView(position))
                    m_host.postUpdateView();
            }
            ++position;
        }
        int unfinished = 0;
        const int count = m_grid.itemCount();
        for (int index = 0; index < count; ++index)
            unfinished += !m_catalogue[static_cast<size_t>(index)]->HasThumb.load(std::memory_order_acquire);
        if (unfinished == 0 || terminated())
            break;
        position = 0;
    }
    if (!terminated())
        m_host.postUpdateView();
}

} // namespace qm
