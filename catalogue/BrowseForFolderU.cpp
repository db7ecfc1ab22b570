#include "catalogue/BrowseForFolderU.h"

#include <QFile>

namespace qm {

QByteArray BrowseForFolder(FolderPicker& picker, const QString& title, const QByteArray& startFolder, bool newFolder)
{
    const QString chosen = picker.pickFolder(title, QFile::decodeName(startFolder), newFolder);
    if (chosen.isEmpty())
        return {};
    return QFile::encodeName(chosen);
}

} // namespace qm
