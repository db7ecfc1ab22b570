/*
 * Derives the open folder's spellings with and without a final slash from a picked path, splits a
 * file path into its folder, and joins a folder and a name back into a path.
 */
#include "catalogue/FolderPaths.h"

namespace qm {

FolderPaths folderPathsFor(const QByteArray& chosen)
{
    FolderPaths paths;
    paths.LastFolder = chosen;
    // At most one slash is chopped: "/photos/" gives "/photos", and "/" gives "" for the root.
    if (paths.LastFolder.endsWith('/'))
        paths.LastFolder.chop(1);
    paths.Folder = chosen.endsWith('/') ? chosen : chosen + '/';
    return paths;
}

QByteArray folderOfFile(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return {};
    const QByteArray folder = path.left(slash);
    // "/p/a.jpg" gives "/p", but "/a.jpg" gives "/" and "C:/a.jpg" gives "C:/", keeping the slash
    // at a root.
    return folder.isEmpty() || folder.endsWith(':') ? path.left(slash + 1) : folder;
}

QByteArray pathInFolder(const QByteArray& lastFolder, const QByteArray& fileName)
{
    return lastFolder + '/' + fileName;
}

} // namespace qm
