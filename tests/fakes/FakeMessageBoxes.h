#pragma once
// Records every box the program shows and answers questions as the test says.
#include "platform/MessageBoxes.h"

#include <QStringList>

namespace qm {

class FakeMessageBoxes : public MessageBoxes {
public:
    void showMessage(const QString& text) override { messages.append(text); }
    bool askWarning(const QString& text) override
    {
        warnings.append(text);
        return answerYes;
    }

    QStringList messages;
    QStringList warnings;
    bool answerYes = false;
};

} // namespace qm
