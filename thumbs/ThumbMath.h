#pragma once
// Size arithmetic shared by the thumbnail builder, the display cache and cell painting.
#include <QSize>

namespace qm {

// The size of a w x h picture fitted into a maxW x maxH box keeping its proportions, never enlarged.
// Divisions truncate toward zero.
QSize FitInBox(int w, int h, int maxW, int maxH);

// The JPEG decode scale denominator (1, 2, 4 or 8) for a size quotient q.
int ChooseDecodeScale(int q);

} // namespace qm
