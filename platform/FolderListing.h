#pragma once
// Lists the files of one folder; reads no file and enters no subfolder.
#include <QByteArray>
#include <vector>

namespace qm {

struct FolderEntry {
    QByteArray name; // the name as the file system gives it (bytes, not necessarily UTF-8)
    qint64 size = 0; // in bytes
};

// Every regular file of folder (a link counts as what it points to; a dangling link, a folder, a
// FIFO, a socket and a device are left out), dot files included, ordered by name with ASCII letter case ignored. A folder that
// cannot be listed gives an empty result.
std::vector<FolderEntry> listFolderFiles(const QByteArray& folder);

} // namespace qm
