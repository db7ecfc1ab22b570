#pragma once
// Memory that several decode threads share: a decode takes its share before libjpeg allocates and
// gives it back when what it made is freed, so however many threads decode at once, together they
// stay within the budget. A share larger than the whole budget is never asked for: each decode is
// bounded on its own first (JpegCodec's memory limit).
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace qm {

class MemoryBudget {
public:
    explicit MemoryBudget(long bytes) : m_free(bytes) {}
    // What the thumbnail runs' and the preview's decodes share: two decodes at their bound.
    static MemoryBudget& reducedDecodes();

    // Any thread. Waits until bytes are free and takes them; false, taking nothing, once stop
    // (when given) is set. Asks for at most the whole budget.
    bool take(long bytes, const std::atomic<bool>* stop);
    void giveBack(long bytes);
    long available();

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    long m_free; // guarded by m_mutex
};

// Bytes taken from a budget, given back when the share goes (or shrinks).
class MemoryShare {
public:
    MemoryShare(MemoryBudget& budget, long bytes) : m_budget(budget), m_bytes(bytes) {}
    ~MemoryShare() { m_budget.giveBack(m_bytes); }
    MemoryShare(const MemoryShare&) = delete;
    MemoryShare& operator=(const MemoryShare&) = delete;

    // Gives back all but bytes.
    void shrinkTo(long bytes);
    long bytes() const { return m_bytes; }

private:
    MemoryBudget& m_budget;
    long m_bytes;
};

} // namespace qm
