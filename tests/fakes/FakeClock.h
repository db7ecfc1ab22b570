#pragma once
// A clock the test sets; every reading returns the set time (and may advance it by a step).
#include "platform/Clock.h"

namespace qm {

class FakeClock : public Clock {
public:
    double nowDays() override
    {
        const double t = now;
        now += step;
        return t;
    }
    double now = 45000.0;
    double step = 0.0;
};

} // namespace qm
