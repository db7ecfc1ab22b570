#pragma once
// The open folder's two spellings, derived from the path the picker returned.
#include <QByteArray>

namespace qm {

struct FolderPaths {
    QByteArray Folder;     // always ends in "/"
    QByteArray LastFolder; // never ends in "/"; "" for the root folder
};

FolderPaths folderPathsFor(const QByteArray& chosen);

// The full path of a file of the folder whose LastFolder is given: LastFolder, "/", name.
QByteArray pathInFolder(const QByteArray& lastFolder, const QByteArray& fileName);

} // namespace qm
