#pragma once
// The photo printing wizard as a user meets it, offscreen: opening it on a folder's pictures,
// Select All on 3,000 pictures, writing 2 GB, and a stop in the middle; with the longest stall of
// the GUI thread's event loop meanwhile.
#include <QByteArray>

namespace qm {

int runWizardBench(const QByteArray& folder);

} // namespace qm
