#include "thumbs/DecodeSlots.h"

#include <QByteArray>
#include <QtGlobal>

#include <sched.h>

namespace qm {

int thumbThreadCount()
{
    bool isNumber = false;
    const int chosen = qEnvironmentVariableIntValue("QUILLMERE_THUMB_THREADS", &isNumber);
    if (isNumber && chosen >= 1 && chosen <= 64)
        return chosen;
    // The cores this process may use, which a container or taskset may keep below the machine's.
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) != 0)
        return 1;
    return std::max(CPU_COUNT(&cores), 1);
}

DecodeSlots::DecodeSlots(int slots) : m_free(std::max(slots, 1)) {}

DecodeSlots& DecodeSlots::shared()
{
    static DecodeSlots slots(thumbThreadCount());
    return slots;
}

void DecodeSlots::acquire(DecodeRank rank)
{
    const int own = static_cast<int>(rank);
    std::unique_lock lock(m_mutex);
    ++m_waiting[own];
    m_changed.wait(lock, [&] {
        if (m_free == 0)
            return false;
        for (int better = 0; better < own; ++better)
            if (m_waiting[better] > 0)
                return false;
        return true;
    });
    --m_waiting[own];
    --m_free;
}

void DecodeSlots::release()
{
    {
        std::lock_guard lock(m_mutex);
        ++m_free;
    }
    m_changed.notify_all();
}

} // namespace qm
