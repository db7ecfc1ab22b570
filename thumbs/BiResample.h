#pragma once
// Bilinear resampling of a 24-bit bitmap in 15-bit fixed point.
#include "jpeg/Bitmap24.h"

namespace qm {

// Fills the already sized target from source with one step for both axes,
// ((source width - 1) * 32768) / target width. The source must be at least 2 pixels wide and at most
// 256 rows high; the target no larger than the source.
void BiResample(const Bitmap24& source, Bitmap24& target);

} // namespace qm
