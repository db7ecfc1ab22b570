#include "thumbs/DecodeSlots.h"

#include <QByteArray>
#include <QThread>
#include <QtGlobal>

#include <algorithm>
#include <chrono>

namespace qm {

int thumbThreadCount()
{
    bool isNumber = false;
    const int chosen = qEnvironmentVariableIntValue("QUILLMERE_THUMB_THREADS", &isNumber);
    if (isNumber && chosen >= 1 && chosen <= 64)
        return chosen;
    // The cores this process may use, which a container or taskset may keep below the machine's:
    // Qt asks the process's affinity for them on Linux and on Windows alike.
    return std::max(QThread::idealThreadCount(), 1);
}

DecodeSlots::DecodeSlots(int slots) : m_free(std::max(slots, 1)) {}

DecodeSlots& DecodeSlots::shared()
{
    static DecodeSlots slots(thumbThreadCount());
    return slots;
}

bool DecodeSlots::acquire(DecodeRank rank, const std::atomic<bool>* stop)
{
    const int own = static_cast<int>(rank);
    const auto mayTake = [&] {
        if (m_free == 0)
            return false;
        for (int better = 0; better < own; ++better)
            if (m_waiting[better] > 0)
                return false;
        return true;
    };
    const auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };
    std::unique_lock lock(m_mutex);
    ++m_waiting[own];
    // A stop flag is nobody's to notify: it is looked at every few milliseconds.
    while (!mayTake() && !stopped())
        m_changed.wait_for(lock, std::chrono::milliseconds(10));
    --m_waiting[own];
    if (!mayTake()) {
        m_changed.notify_all(); // a worse-ranked waiter may go now
        return false;
    }
    --m_free;
    return true;
}

void DecodeSlots::release()
{
    {
        std::lock_guard lock(m_mutex);
        ++m_free;
    }
    m_changed.notify_all();
}

int DecodeSlots::waiting()
{
    std::lock_guard lock(m_mutex);
    return m_waiting[0] + m_waiting[1] + m_waiting[2];
}

} // namespace qm
