#pragma once
// The application object: sets the title and reports errors that escape an event handler in a box
// titled with it, after which the program goes on.
#include "platform/MessageBoxes.h"

#include <QApplication>

namespace qm {

inline const QString ApplicationTitle = QStringLiteral("Quillmere");

class QuillmereApplication : public QApplication {
public:
    QuillmereApplication(int& argc, char** argv);
    // Where escaped errors are shown; none shows nothing (the error is still caught).
    void setErrorReport(MessageBoxes* boxes) { m_errorReport = boxes; }
    bool notify(QObject* receiver, QEvent* event) override;

private:
    MessageBoxes* m_errorReport = nullptr;
};

} // namespace qm
