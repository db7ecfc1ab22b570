#include "platform/linux/SystemClock.h"

#include <QDateTime>

namespace qm {

double SystemClock::nowDays()
{
    static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
    const QDateTime now = QDateTime::currentDateTime();
    // The local time's fields, counted as if the epoch were in the same zone.
    const QDateTime local(now.date(), now.time());
    return static_cast<double>(epoch.msecsTo(local)) / 86400000.0;
}

} // namespace qm
