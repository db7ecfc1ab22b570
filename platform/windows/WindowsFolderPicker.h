#pragma once
// Folder picker over the shell's folder browser: file-system folders only, the start folder
// selected and in view, no new-folder button unless asked for. Names in any script (wide calls).
#include "platform/FolderPicker.h"

#include <string>

class QWidget;

namespace qm {

class WindowsFolderPicker : public FolderPicker {
public:
    explicit WindowsFolderPicker(QWidget* owner = nullptr) : m_owner(owner) {}
    void setOwner(QWidget* owner) { m_owner = owner; }
    QString pickFolder(const QString& title, const QString& startFolder, bool newFolderButton) override;

    // The browser's flags: file-system folders only, the resizable dialog, and no new-folder
    // button unless newFolderButton.
    static unsigned browseFlags(bool newFolderButton);
    // The start folder as the browser selects it: backslashes, and a drive's root with its own
    // backslash ("C:" is the drive's current folder, not its root).
    static std::wstring browserPath(const QString& folder);

private:
    QWidget* m_owner;
};

} // namespace qm
