#include "app/ErrorBoundary.h"

#include <QStringList>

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
    // The box runs an event loop of its own; an error raised while it is up waits its turn and is
    // shown after it. Main thread only.
    static QStringList waiting;
    waiting.append(text);
    if (waiting.size() > 1)
        return;
    while (!waiting.isEmpty()) {
        try {
            boxes.showMessage(waiting.first());
        } catch (...) {
        }
        waiting.removeFirst();
    }
}

void reportError(MessageBoxes& boxes, std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (...) {
        reportCurrentError(boxes);
    }
}

} // namespace qm
