#include "catalogue/FolderPaths.h"

namespace qm {

FolderPaths folderPathsFor(const QByteArray& chosen)
{
    FolderPaths paths;
    paths.LastFolder = chosen;
    if (paths.LastFolder.endsWith('/'))
        paths.LastFolder.chop(1);
    paths.Folder = chosen.endsWith('/') ? chosen : chosen + '/';
    return paths;
}

QByteArray pathInFolder(const QByteArray& lastFolder, const QByteArray& fileName)
{
    return lastFolder + '/' + fileName;
}

} // namespace qm
