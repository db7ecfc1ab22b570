#pragma once
// The folder picker: asks the user for a folder. Does not list or scan anything.
#include <QString>

namespace qm {

class FolderPicker {
public:
    virtual ~FolderPicker() = default;
    // Shows a modal folder dialog with the given title, opening with startFolder selected and in view
    // (none when empty). Only existing folders can be chosen; newFolderButton offers creating one.
    // Returns the chosen folder's path, or "" when the user cancels.
    virtual QString pickFolder(const QString& title, const QString& startFolder, bool newFolderButton) = 0;
};

} // namespace qm
