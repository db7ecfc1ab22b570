/*
 * Runs one worker thread per builder, each waiting under the shared mutex on its own entry in
 * m_tasks. build() fills a free entry and wakes all waiters. The worker copies the task, builds it
 * while holding a decode slot of the task's rank, reports the position through the callback, then
 * clears its entry. An exception from a build sets m_failed for good, which waitForFreeThread and
 * waitUntilIdle report. The destructor lets each worker finish the task it holds before the worker
 * returns.
 */
#include "thumbs/DecodePool.h"

#include <algorithm>

namespace qm {

DecodePool::DecodePool(const std::vector<RecordBuilder*>& builders, ThreadPriority& priority, DecodeSlots& slots,
                       const std::atomic<bool>& stop, Built built)
    : m_builders(builders), m_priority(priority), m_slots(slots), m_stop(stop), m_built(std::move(built)),
      m_tasks(builders.size())
{
    // Threads start only after every member, m_tasks included, exists, since work() reads its
    // entry at once.
    for (size_t index = 0; index < m_builders.size(); ++index)
        m_threads.emplace_back([this, index] { work(index); });
}

DecodePool::~DecodePool()
{
    {
        std::lock_guard lock(m_mutex);
        // Set under the mutex so that a worker between checking its predicate and sleeping cannot
        // miss the wake.
        m_closing = true;
    }
    m_changed.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

bool DecodePool::anyFree() const
{
    return std::any_of(m_tasks.begin(), m_tasks.end(), [](const Task& task) { return task.position < 0; });
}

bool DecodePool::waitForFreeThread()
{
    std::unique_lock lock(m_mutex);
    // Returns on failure even when no thread is free.
    m_changed.wait(lock, [this] { return m_failed || anyFree(); });
    return !m_failed;
}

void DecodePool::build(int position, TThumbData& record, DecodeRank rank, ProbedSize size)
{
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return anyFree(); });
        *std::find_if(m_tasks.begin(), m_tasks.end(), [](const Task& task) { return task.position < 0; }) =
            Task{position, &record, rank, size};
    }
    m_changed.notify_all();
}

bool DecodePool::isBuilding(int position)
{
    std::lock_guard lock(m_mutex);
    // A position counts as building from hand-off until its worker clears the entry, including
    // while the worker waits for a decode slot.
    return std::any_of(m_tasks.begin(), m_tasks.end(),
                       [position](const Task& task) { return task.position == position; });
}

bool DecodePool::waitUntilIdle()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] {
        return std::all_of(m_tasks.begin(), m_tasks.end(), [](const Task& task) { return task.position < 0; });
    });
    return !m_failed;
}

void DecodePool::work(size_t index)
{
    m_priority.lowerCurrentThread();
    for (;;) {
        Task task;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] { return m_closing || m_tasks[index].position >= 0; });
            if (m_tasks[index].position < 0)
                return; // closing with nothing to do
            task = m_tasks[index];
        }
        bool failed = false;
        try {
            bool built = false;
            {
                // The slot is released before the callback runs; if stop is set while the worker
                // waits, the build and the callback are skipped, but the entry is still freed.
                const DecodeSlot slot(m_slots, task.rank, &m_stop);
                if (slot.held()) {
                    builderOf(index)->build(*task.record, task.size);
                    built = true;
                }
            }
            if (built)
                m_built(task.position);
        } catch (...) {
            failed = true; // ends the run, as an error escaping the builder does
        }
        {
            std::lock_guard lock(m_mutex);
            m_failed = m_failed || failed;
            // Free only now: the record's HasThumb is already published, so it is never chosen twice.
            m_tasks[index] = Task{};
        }
        // Wakes waitForFreeThread, build and waitUntilIdle, which all wait on this one condition.
        m_changed.notify_all();
    }
}

} // namespace qm
