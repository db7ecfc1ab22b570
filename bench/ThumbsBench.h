#pragma once
// "thumbs DIR": a folder's whole thumbnail run as the window starts it, the first screen of cells
// in view first, on one thread and then on one per core; the times of both and of their first screens.
#include <QByteArray>

namespace qm {

int runThumbsBench(const QByteArray& folder);

} // namespace qm
