#pragma once
// "thumbs DIR": a folder's whole thumbnail run as the window starts it, the first screen of cells
// in view first, on one thread and then on one per core; the times of both and of their first screens.
#include <QByteArray>

namespace qm {

int runThumbsBench(const QByteArray& folder);

// "thumbs-cache DIR": the same run on one thread per core with a thumbnail cache of its own, first
// into an empty cache (cold), then from what it kept (warm); the times and the cache's size.
int runThumbsCacheBench(const QByteArray& folder);

} // namespace qm
