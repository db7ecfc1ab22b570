/*
 * Shows the picker at the given start folder, then turns its text answer back into path bytes; an
 * empty answer comes back as an empty result.
 */
#include "catalogue/BrowseForFolderU.h"
#include "platform/PathText.h"

namespace qm {

QByteArray BrowseForFolder(FolderPicker& picker, const QString& title, const QByteArray& startFolder, bool newFolder)
{
    const QString chosen = picker.pickFolder(title, pathText(startFolder), newFolder);
    if (chosen.isEmpty())
        return {};
    return pathBytes(chosen);
}

} // namespace qm
