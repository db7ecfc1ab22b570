#pragma once
// The local wall clock.
#include "platform/Clock.h"

namespace qm {

class SystemClock : public Clock {
public:
    double nowDays() override;
};

} // namespace qm
