#include "thumbs/ThumbThread.h"

#include "thumbs/DecodePool.h"

#include <algorithm>

namespace qm {

ThumbThread::ThumbThread(const GridCounters& grid, const Catalogue& catalogue, RecordBuilder& builder, WorkerHost& host,
                         ThreadPriority& priority, std::atomic<bool>& stop, DecodeSlots& slots,
                         std::vector<RecordBuilder*> helpers, std::function<void(int position)> chosen)
    : m_grid(grid), m_catalogue(catalogue), m_builder(builder), m_host(host), m_priority(priority), m_terminate(stop),
      m_slots(slots), m_helpers(std::move(helpers)), m_chosen(std::move(chosen))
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
        if (m_helpers.empty()) {
            WorkLoop();
        } else if (PoolWorkLoop() && !terminated()) {
            m_host.postUpdateView();
        }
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

bool ThumbThread::followScroll(int& position, int& seen) const
{
    const int first = m_grid.firstVisible();
    if (first != seen) {
        // The user scrolled: go on from the cell just before the first one in view.
        position = std::max(first - 1, 0);
        seen = first;
    }
    return position < m_grid.itemCount();
}

bool ThumbThread::allBuilt() const
{
    const int count = m_grid.itemCount();
    for (int index = 0; index < count; ++index)
        if (!m_catalogue[static_cast<size_t>(index)]->HasThumb.load(std::memory_order_acquire))
            return false;
    return true;
}

DecodeRank ThumbThread::rankOf(int position) const
{
    return inView(position) ? DecodeRank::FolderInView : DecodeRank::FolderOther;
}

void ThumbThread::WorkLoop()
{
    if (m_grid.itemCount() == 0)
        return;
    int position = 0;
    int seen = m_grid.firstVisible();
    for (;;) {
        while (position < m_grid.itemCount() && !terminated()) {
            if (!followScroll(position, seen))
                break;
            TThumbData& record = *m_catalogue[static_cast<size_t>(position)];
            if (!record.HasThumb.load(std::memory_order_acquire) && !terminated()) {
                if (m_chosen)
                    m_chosen(position);
                if (!m_builder.fillFromCache(record)) {
                    const DecodeSlot slot(m_slots, rankOf(position), &m_terminate);
                    if (!slot.held())
                        break; // stopped while waiting for a core
                    m_builder.BuildStoredThumb(record);
                }
                if (inView(position))
                    m_host.postUpdateView();
            }
            ++position;
        }
        if (allBuilt() || terminated())
            break;
        position = 0;
    }
    if (!terminated())
        m_host.postUpdateView();
}

bool ThumbThread::PoolWorkLoop()
{
    if (m_grid.itemCount() == 0)
        return false;
    std::vector<RecordBuilder*> builders{&m_builder};
    builders.insert(builders.end(), m_helpers.begin(), m_helpers.end());
    // Each record's repaint comes from the thread that built it, as soon as it is built.
    DecodePool pool(builders, m_priority, m_slots, m_terminate, [this](int position) {
        if (inView(position))
            m_host.postUpdateView();
    });
    int position = 0;
    int seen = m_grid.firstVisible();
    for (;;) {
        // The same choices as one thread makes, each made only once a thread is free to take it,
        // so a scroll redirects the very next one.
        while (!terminated()) {
            if (!pool.waitForFreeThread())
                return false;
            // While a load-failure box is up the others finish what they hold and take nothing new.
            m_host.waitWhileMessageShown();
            bool chose = false;
            while (position < m_grid.itemCount() && !terminated() && !chose) {
                if (!followScroll(position, seen))
                    break;
                TThumbData& record = *m_catalogue[static_cast<size_t>(position)];
                // Building first, then built: a build that ends between the two looks is seen as
                // built, as its thread publishes the record before it takes up other work.
                if (!pool.isBuilding(position) && !record.HasThumb.load(std::memory_order_acquire)) {
                    if (m_chosen)
                        m_chosen(position);
                    // Filled or probed here, in the order of choice, so a size carried over is the
                    // same whatever thread builds the record.
                    if (m_builder.fillFromCache(record)) {
                        if (inView(position))
                            m_host.postUpdateView();
                    } else {
                        pool.build(position, record, rankOf(position), m_builder.probe(record));
                    }
                    chose = true;
                }
                ++position;
            }
            if (!chose)
                break;
        }
        if (!pool.waitUntilIdle())
            return false;
        if (allBuilt() || terminated())
            return true;
        position = 0;
    }
}

} // namespace qm
