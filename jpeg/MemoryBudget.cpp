/*
 * Shares one pool of bytes among threads under a single mutex: take waits on the condition
 * variable until enough is free, and giveBack adds bytes and wakes every waiter. MemoryShare holds
 * what was taken and returns it on shrinkTo or destruction.
 */
#include "jpeg/MemoryBudget.h"

#include "jpeg/JpegCodec.h"

#include <algorithm>
#include <chrono>

namespace qm {

MemoryBudget& MemoryBudget::reducedDecodes()
{
    static MemoryBudget budget(2 * JpegCodec::ReducedMemoryLimit);
    return budget;
}

bool MemoryBudget::take(long bytes, const std::atomic<bool>* stop)
{
    const auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };
    std::unique_lock lock(m_mutex);
    // A stop flag is nobody's to notify: it is looked at every few milliseconds.
    while (m_free < bytes && !stopped())
        m_changed.wait_for(lock, std::chrono::milliseconds(10));
    // The loop checks free bytes before stop, so a stop set while enough is free still takes them;
    // false only when the bytes never came.
    if (m_free < bytes)
        return false;
    m_free -= bytes;
    return true;
}

void MemoryBudget::giveBack(long bytes)
{
    if (bytes <= 0)
        return;
    {
        std::lock_guard lock(m_mutex);
        m_free += bytes;
    }
    // Notifying after the lock is released lets woken waiters take the mutex at once.
    m_changed.notify_all();
}

long MemoryBudget::available()
{
    std::lock_guard lock(m_mutex);
    return m_free;
}

void MemoryShare::shrinkTo(long bytes)
{
    // A share of 100 asked to shrink to 30 gives back 70; shrinking to 150 clamps to 100 and gives
    // back nothing.
    const long kept = std::clamp(bytes, 0L, m_bytes);
    m_budget.giveBack(m_bytes - kept);
    m_bytes = kept;
}

} // namespace qm
