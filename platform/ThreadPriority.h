#pragma once
// Lowers the priority of the calling thread, so that background work yields to the interface.

namespace qm {

class ThreadPriority {
public:
    virtual ~ThreadPriority() = default;
    // Called on the thread to lower; failing to lower it is harmless and not reported.
    virtual void lowerCurrentThread() = 0;
};

} // namespace qm
