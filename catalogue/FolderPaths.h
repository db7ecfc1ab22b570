#pragma once
// The open folder's two spellings, derived from the path the picker returned.
#include <QByteArray>

namespace qm {

struct FolderPaths {
    QByteArray Folder;     // always ends in "/"
    QByteArray LastFolder; // never ends in "/"; "" for the root folder
};

FolderPaths folderPathsFor(const QByteArray& chosen);

// The folder a file's full path lies in, never ending in "/" but at a root: "/" on Linux, a
// drive's "C:/" on Windows (a bare "C:" would name the drive's current folder).
QByteArray folderOfFile(const QByteArray& path);

// The full path of a file of the folder whose LastFolder is given: LastFolder, "/", name.
QByteArray pathInFolder(const QByteArray& lastFolder, const QByteArray& fileName);

} // namespace qm
