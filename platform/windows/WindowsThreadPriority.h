#pragma once
// Below normal priority on Windows: the system's own step for the calling thread.
#include "platform/ThreadPriority.h"

namespace qm {

class WindowsThreadPriority : public ThreadPriority {
public:
    void lowerCurrentThread() override;
};

} // namespace qm
