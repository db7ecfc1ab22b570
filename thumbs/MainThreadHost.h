#pragma once
// The worker's link to the main thread: repaint requests are posted to a window, and a message the
// worker must show is handed to the main thread while the worker waits for the user's OK.
#include "platform/MessageBoxes.h"
#include "thumbs/WorkerHost.h"

#include <QObject>

#include <condition_variable>
#include <mutex>

namespace qm {

class MainThreadHost : public QObject, public WorkerHost {
public:
    // Repaint requests go to window as CM_UPDATEVIEW events; messages to boxes.
    MainThreadHost(QObject& window, MessageBoxes& boxes);

    // Worker thread.
    void postUpdateView() override;
    void showMessageAndWait(const QString& text) override;
    void waitWhileMessageShown() override;
    void workerEnded() override;

    // Main thread: a new worker is about to start.
    void workerStarting();
    // Main thread: waits until the worker has ended, showing any message it hands over meanwhile.
    void serveUntilEnded();
    // Any thread: a message waits to be shown.
    bool hasPendingMessage();

protected:
    bool event(QEvent* event) override;

private:
    void serve();

    QObject& m_window;
    MessageBoxes& m_boxes;
    // Guards the fields below, shared by both threads.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_hasPending = false;
    QString m_pending;
    bool m_ended = true;
    int m_messages = 0;     // shown or waiting to be
    bool m_serving = false; // main thread only: a box is up
};

} // namespace qm
