#pragma once
// Small file-system queries on paths given as bytes.
#include <QByteArray>

namespace qm {

// True when a file (not a folder) exists at path; a link counts as what it points to.
bool fileExists(const QByteArray& path);

// The short (8.3) form of an existing path as the system gives it; where the system keeps no short
// names (Linux has none), the path itself. "" when the path does not exist.
QByteArray ShortPath(const QByteArray& path);

} // namespace qm
