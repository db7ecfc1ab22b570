#pragma once
// Area-average reduction of a 24-bit bitmap into a smaller, already sized one.
#include "jpeg/Bitmap24.h"

namespace qm {

// Fills target with the area average of source. A source that is no larger than the target in
// either direction is copied instead (size and pixels). Integer sums with the 2^24 - 1 reciprocal,
// so a uniform area of value v >= 1 comes out as v - 1.
void ReduceBitmap(const Bitmap24& source, Bitmap24& target);

} // namespace qm
