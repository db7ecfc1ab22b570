#pragma once
// What the thumbnail worker asks of the main thread. Called on the worker's threads.
#include <QEvent>
#include <QString>

namespace qm {

// The program's own event, posted by the worker to ask the main window for a repaint of the grid.
// The number lies in Qt's user range, so it never collides with Qt's own events.
inline constexpr QEvent::Type CM_UPDATEVIEW = static_cast<QEvent::Type>(0x0C36);

class WorkerHost {
public:
    virtual ~WorkerHost() = default;
    // Asks for a repaint of the grid; posted, never waits.
    virtual void postUpdateView() = 0;
    // Shows a message on the main thread and returns once the user has closed it; callers on
    // several threads get their messages one after another.
    virtual void showMessageAndWait(const QString& text) = 0;
    // Returns once no message of the worker's threads is shown or waiting to be shown.
    virtual void waitWhileMessageShown() = 0;
    // The worker's thread body has ended (it will touch nothing more).
    virtual void workerEnded() = 0;
};

} // namespace qm
