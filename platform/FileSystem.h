#pragma once
// Small file-system queries on paths given as bytes.
#include <QByteArray>

namespace qm {

// True when a file (not a folder) exists at path; a link counts as what it points to.
bool fileExists(const QByteArray& path);

// The short form of an existing path. Linux has no short names: the path itself when it exists,
// else "".
QByteArray ShortPath(const QByteArray& path);

} // namespace qm
