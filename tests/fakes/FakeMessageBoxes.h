#pragma once
// Records every box the program shows and answers questions as the test says.
#include "platform/MessageBoxes.h"

#include <QStringList>

#include <functional>

namespace qm {

class FakeMessageBoxes : public MessageBoxes {
public:
    void showMessage(const QString& text) override
    {
        messages.append(text);
        if (whileShown)
            whileShown(text);
    }
    bool askWarning(const QString& text) override
    {
        warnings.append(text);
        return answerYes;
    }

    // Runs while a message is up, before the user's OK.
    std::function<void(const QString&)> whileShown;
    QStringList messages;
    QStringList warnings;
    bool answerYes = false;
};

} // namespace qm
