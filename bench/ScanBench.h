#pragma once
// "scan DIR": lists a folder into a catalogue and grid item list as opening it does.
#include <QByteArray>

namespace qm {

int runScanBench(const QByteArray& folder);

} // namespace qm
