/*
 * Gives local wall time as days since 30 December 1899, with the time of day as the fraction.
 */
#include "platform/SystemClock.h"

#include <QDateTime>

namespace qm {

namespace {

// 30 December 1899, the day count's start, in milliseconds since 1970.
constexpr qint64 EpochMs = -2209161600000LL;

} // namespace

double SystemClock::nowDays()
{
    const qint64 utcMs = QDateTime::currentMSecsSinceEpoch();
    // The offset is looked up again once a second has passed, or at once when the clock went
    // backwards.
    if (!m_offsetKnown || utcMs - m_offsetCheckedAtMs >= 1000 || utcMs < m_offsetCheckedAtMs) {
        m_offsetMs = static_cast<qint64>(QDateTime::fromMSecsSinceEpoch(utcMs).offsetFromUtc()) * 1000;
        m_offsetCheckedAtMs = utcMs;
        m_offsetKnown = true;
    }
    // For example, midnight UTC on 1 January 1970 with offset 0 gives 2209161600000 / 86400000 =
    // 25569.0 days.
    return static_cast<double>(utcMs + m_offsetMs - EpochMs) / 86400000.0;
}

} // namespace qm
