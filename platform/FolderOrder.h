#pragma once
// The order a folder's listing comes in, the same on every system: by name with ASCII letter case
// ignored, the way the file systems the program was written for list a folder.
#include <QByteArray>

namespace qm {

// Byte order after ASCII lower-casing; names that differ only in case fall back to plain byte order,
// so the order never depends on the order the system happens to give.
bool folderOrderLess(const QByteArray& a, const QByteArray& b);

} // namespace qm
