#pragma once
// Counts the threads that asked to be lowered, and changes nothing.
#include "platform/ThreadPriority.h"

#include <atomic>

namespace qm {

class FakeThreadPriority : public ThreadPriority {
public:
    void lowerCurrentThread() override { lowered.fetch_add(1, std::memory_order_relaxed); }
    std::atomic<int> lowered{0};
};

} // namespace qm
