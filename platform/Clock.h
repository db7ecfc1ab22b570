#pragma once
// Local date and time in days (whole days since 30 December 1899, the fraction the time of day),
// at millisecond resolution.

namespace qm {

class Clock {
public:
    virtual ~Clock() = default;
    virtual double nowDays() = 0;
};

} // namespace qm
