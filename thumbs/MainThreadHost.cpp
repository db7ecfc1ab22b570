#include "thumbs/MainThreadHost.h"

#include "platform/PostedEvents.h"
#include "thumbs/WorkerHost.h"

#include <QThread>

namespace qm {

namespace {
// Asks the host, on the main thread, to show the message a worker has handed over.
const auto ServeMessage = static_cast<QEvent::Type>(QEvent::registerEventType());
} // namespace

MainThreadHost::MainThreadHost(QObject& window, MessageBoxes& boxes) : m_window(window), m_boxes(boxes) {}

void MainThreadHost::postUpdateView() { postAcrossThreads(m_window, new QEvent(CM_UPDATEVIEW)); }

void MainThreadHost::showMessageAndWait(const QString& text)
{
    std::unique_lock lock(m_mutex);
    ++m_messages;
    // Several decode threads may fail at once: each message waits for the one before to be closed.
    m_changed.wait(lock, [this] { return !m_hasPending; });
    m_pending = text;
    m_hasPending = true;
    // Served by the main thread's event loop, or by serveUntilEnded if the main thread is stopping us.
    postAcrossThreads(*this, new QEvent(ServeMessage));
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return !m_hasPending; });
    --m_messages;
    m_changed.notify_all();
}

void MainThreadHost::waitWhileMessageShown()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_messages == 0; });
}

void MainThreadHost::workerEnded()
{
    std::lock_guard lock(m_mutex);
    m_ended = true;
    m_changed.notify_all();
}

void MainThreadHost::workerStarting()
{
    std::lock_guard lock(m_mutex);
    m_ended = false;
}

bool MainThreadHost::event(QEvent* event)
{
    receivePostedEvents();
    if (event->type() == ServeMessage) {
        serve();
        return true;
    }
    return QObject::event(event);
}

void MainThreadHost::serve()
{
    // The box runs an event loop of its own, in which the queued request may arrive again.
    if (m_serving)
        return;
    QString text;
    {
        std::lock_guard lock(m_mutex);
        if (!m_hasPending)
            return;
        text = m_pending;
    }
    m_serving = true;
    m_boxes.showMessage(text);
    m_serving = false;
    std::lock_guard lock(m_mutex);
    m_hasPending = false;
    m_changed.notify_all();
}

void MainThreadHost::serveUntilEnded()
{
    Q_ASSERT(QThread::currentThread() == thread());
    std::unique_lock lock(m_mutex);
    while (!m_ended) {
        if (m_hasPending && !m_serving) {
            lock.unlock();
            serve();
            lock.lock();
            continue;
        }
        m_changed.wait(lock);
    }
}

bool MainThreadHost::hasPendingMessage()
{
    std::lock_guard lock(m_mutex);
    return m_hasPending;
}

} // namespace qm
