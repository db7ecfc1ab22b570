#pragma once
// Asks the user for a folder through the platform's folder picker and returns its path as bytes.
#include "platform/FolderPicker.h"

#include <QByteArray>

namespace qm {

// "" when the user cancels or the choice is no folder on disk.
QByteArray BrowseForFolder(FolderPicker& picker, const QString& title, const QByteArray& startFolder, bool newFolder);

} // namespace qm
