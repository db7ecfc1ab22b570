#pragma once
// The local wall clock.
#include "platform/Clock.h"

#include <QtGlobal>

namespace qm {

class SystemClock : public Clock {
public:
    double nowDays() override;

private:
    // The zone's offset is looked up at most once a second: the lookup asks the file system, and
    // painting reads the clock for every cell.
    qint64 m_offsetCheckedAtMs = 0;
    qint64 m_offsetMs = 0;
    bool m_offsetKnown = false;
};

} // namespace qm
