#pragma once
// The modal boxes the program shows. The app layer owns the real one; tests pass a fake that records
// the texts and answers for the user.
#include <QString>

namespace qm {

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // A plain box with one OK button, titled with the application title. Main thread only.
    virtual void showMessage(const QString& text) = 0;
    // The Yes/No box titled "Warning"; true for Yes. Main thread only.
    virtual bool askWarning(const QString& text) = 0;
};

} // namespace qm
