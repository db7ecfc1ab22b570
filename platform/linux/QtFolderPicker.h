#pragma once
// Folder picker over Qt's own folder dialog: folders only, no new-folder button unless asked for.
#include "platform/FolderPicker.h"

class QWidget;

namespace qm {

class QtFolderPicker : public FolderPicker {
public:
    explicit QtFolderPicker(QWidget* owner = nullptr) : m_owner(owner) {}
    void setOwner(QWidget* owner) { m_owner = owner; }
    QString pickFolder(const QString& title, const QString& startFolder, bool newFolderButton) override;

private:
    QWidget* m_owner;
};

} // namespace qm
