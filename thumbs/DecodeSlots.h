#pragma once
// The process's decode slots: one per core it may run on, shared by the folder's thumbnail run and
// the wizard's thumbnails, so that together they never decode on more cores than there are. A decode
// holds a slot while it runs; waiting decodes get a free slot by rank: the folder's cells in view
// first, then the wizard's pictures, then the folder's other cells.
#include <atomic>
#include <condition_variable>
#include <mutex>

namespace qm {

// The cores this process may run on (at least 1), or QUILLMERE_THUMB_THREADS when it is set to a
// number from 1 to 64.
int thumbThreadCount();

enum class DecodeRank { FolderInView, Wizard, FolderOther };

class DecodeSlots {
public:
    explicit DecodeSlots(int slots);
    // The process's slots, thumbThreadCount() of them.
    static DecodeSlots& shared();

    // Waits for a slot; false, holding none, once stop (when given) is set.
    bool acquire(DecodeRank rank, const std::atomic<bool>* stop = nullptr);
    void release();
    // How many decodes wait for a slot now.
    int waiting();

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_free;
    int m_waiting[3] = {0, 0, 0}; // by rank
};

// Holds a slot for its lifetime, unless stop was set before one came free.
class DecodeSlot {
public:
    DecodeSlot(DecodeSlots& slots, DecodeRank rank, const std::atomic<bool>* stop = nullptr)
        : m_slots(slots), m_held(slots.acquire(rank, stop))
    {
    }
    ~DecodeSlot()
    {
        if (m_held)
            m_slots.release();
    }
    DecodeSlot(const DecodeSlot&) = delete;
    DecodeSlot& operator=(const DecodeSlot&) = delete;

    bool held() const { return m_held; }

private:
    DecodeSlots& m_slots;
    bool m_held;
};

} // namespace qm
