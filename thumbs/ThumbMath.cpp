/*
 * Fits a picture's size into a box and picks a JPEG decode scale.
 */
#include "thumbs/ThumbMath.h"

#include <algorithm>

namespace qm {

QSize FitInBox(int w, int h, int maxW, int maxH)
{
    // Only a picture smaller than the box in both directions is returned as it is; one exactly
    // box-sized goes through the scaling.
    if (w < maxW && h < maxH)
        return QSize(w, h);
    if (w == 0 || h == 0)
        return QSize(0, 0);
    // The products are taken in 64 bits, so large sizes cannot overflow.
    const auto scaled = [](qint64 a, qint64 b, qint64 c) { return static_cast<int>(a * b / c); };
    int fitW, fitH;
    // For example, 1000x500 into 255x255 gives fitW 255 and fitH 255*500/1000 = 127.
    if (h < w) {
        fitW = std::min(w, maxW);
        fitH = scaled(fitW, h, w);
        if (fitH > maxH) {
            fitH = maxH;
            fitW = scaled(maxH, w, h);
        }
    } else {
        fitH = std::min(h, maxH);
        fitW = scaled(fitH, w, h);
        if (fitW > maxW) {
            fitW = maxW;
            fitH = scaled(maxW, h, w);
        }
    }
    return QSize(fitW, fitH);
}

// The largest of 8, 4, 2 and 1 not above q; q = 5 gives 4.
int ChooseDecodeScale(int q)
{
    if (q >= 8)
        return 8;
    if (q >= 4)
        return 4;
    if (q >= 2)
        return 2;
    return 1;
}

} // namespace qm
