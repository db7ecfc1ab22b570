#pragma once
// Below normal priority on Linux: a few steps of the calling thread's own nice value.
#include "platform/ThreadPriority.h"

namespace qm {

class NiceThreadPriority : public ThreadPriority {
public:
    void lowerCurrentThread() override;
};

} // namespace qm
