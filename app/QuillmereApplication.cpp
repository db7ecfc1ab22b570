#include "app/QuillmereApplication.h"

#include <exception>

namespace qm {

QuillmereApplication::QuillmereApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(ApplicationTitle);
}

bool QuillmereApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        report(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        report(QStringLiteral("Unknown error"));
    }
    return false;
}

void QuillmereApplication::report(const QString& text)
{
    // The box runs its own event loop; an error escaping a handler inside it is not boxed again.
    if (!m_errorReport || m_reporting)
        return;
    m_reporting = true;
    try {
        m_errorReport->showMessage(text);
    } catch (...) {
    }
    m_reporting = false;
}

} // namespace qm
