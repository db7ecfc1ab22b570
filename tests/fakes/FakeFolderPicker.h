#pragma once
// Answers folder requests with the paths a test queues, and records how it was asked.
#include "platform/FolderPicker.h"

#include <QStringList>

namespace qm {

class FakeFolderPicker : public FolderPicker {
public:
    struct Call {
        QString title;
        QString startFolder;
        bool newFolderButton;
    };

    QString pickFolder(const QString& title, const QString& startFolder, bool newFolderButton) override
    {
        calls.push_back({title, startFolder, newFolderButton});
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }

    QStringList answers; // "" stands for a cancelled dialog
    std::vector<Call> calls;
};

} // namespace qm
