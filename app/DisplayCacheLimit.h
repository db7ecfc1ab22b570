#pragma once
// The display cache's byte budget: one and a half screens' worth of 24-bit pixels.
#include <QSize>

namespace qm {

// width × height × 3 as a 32-bit product, times 1.5, rounded to nearest with ties to even.
int displayCacheLimitFor(QSize screen);

} // namespace qm
