#pragma once
// "paint DIR SIZE": frames of a 1920 x 1080 grid scrolled one row per frame, all thumbnails built and
// the cache warm, against the floor of drawing the same cells' bitmaps alone.
#include <QByteArray>

namespace qm {

int runPaintBench(const QByteArray& folder, int size);

} // namespace qm
