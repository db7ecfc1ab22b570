#pragma once
#include <QByteArray>

namespace qm {

// "zoom DIR EDGE": every picture of a folder decoded as the wizard's preview decodes a picture shown
// with a long edge of EDGE pixels, one after the other on this thread: how many came out, the time,
// and the peak memory.
int runZoomBench(const QByteArray& folder, int longEdge);

} // namespace qm
