#include "app/ErrorBoundary.h"

#include <QString>

namespace qm {

void reportCurrentError(MessageBoxes& boxes)
{
    QString text;
    try {
        throw;
    } catch (const std::exception& error) {
        text = QString::fromLocal8Bit(error.what());
    } catch (...) {
        text = QStringLiteral("Unknown error");
    }
    // The box runs an event loop of its own; an error while it is up is not boxed again.
    static bool reporting = false;
    if (reporting)
        return;
    reporting = true;
    try {
        boxes.showMessage(text);
    } catch (...) {
    }
    reporting = false;
}

} // namespace qm
