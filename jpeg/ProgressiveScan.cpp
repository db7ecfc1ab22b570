#include "jpeg/ProgressiveScan.h"

namespace qm {

bool validProgressiveScan(const std::uint8_t* p, qint64 length)
{
    if (length < 1 || length < 1 + 2 * p[0] + 3)
        return true; // a short segment is libjpeg's own error, which the header check reports
    const int components = p[0];
    const std::uint8_t* q = p + 1 + 2 * components;
    const int ss = q[0], se = q[1], ah = q[2] >> 4, al = q[2] & 0x0F;
    const bool band = ss == 0 ? se == 0 : ss <= se && se <= 63 && components == 1;
    return band && (ah == 0 || al == ah - 1) && al <= 13;
}

bool validSequentialScan(const std::uint8_t* p, qint64 length)
{
    if (length < 1 || length < 1 + 2 * p[0] + 3)
        return true; // as above
    const std::uint8_t* q = p + 1 + 2 * p[0];
    return q[0] == 0 && q[1] == 63 && q[2] == 0;
}

} // namespace qm
