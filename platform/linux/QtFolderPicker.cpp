#include "platform/linux/QtFolderPicker.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace qm {

QString QtFolderPicker::pickFolder(const QString& title, const QString& startFolder, bool newFolderButton)
{
    QFileDialog dialog(m_owner, title);
    dialog.setFileMode(QFileDialog::Directory);
    QFileDialog::Options options = QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog;
    // A read-only model is how Qt's dialog drops its "Create New Folder" button.
    if (!newFolderButton)
        options |= QFileDialog::ReadOnly;
    dialog.setOptions(options);
    if (!startFolder.isEmpty()) {
        // Show the start folder's parent with the start folder itself selected, so that it is in
        // view and accepting at once chooses it.
        const QFileInfo start(startFolder);
        const QString parent = start.isRoot() ? start.absoluteFilePath() : start.absolutePath();
        dialog.setDirectory(parent);
        if (!start.isRoot())
            dialog.selectFile(start.fileName());
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || !QFileInfo(chosen.first()).isDir())
        return {};
    return QDir::cleanPath(chosen.first());
}

} // namespace qm
