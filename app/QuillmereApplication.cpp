#include "app/QuillmereApplication.h"

#include "app/ErrorBoundary.h"

namespace qm {

QuillmereApplication::QuillmereApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(ApplicationTitle);
}

bool QuillmereApplication::notify(QObject* receiver, QEvent* event)
{
    // The handlers catch their own errors (guarded); this is the net for anything else.
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        if (m_errorReport)
            reportCurrentError(*m_errorReport);
    }
    return false;
}

} // namespace qm
