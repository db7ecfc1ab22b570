#pragma once
// The wizard's thumbnails, built on threads of its own (one per core, below-normal priority; never
// Qt's global pool, which the painting uses), the rows the user looks at first. Whole-picture
// decodes take the process's decode slots, behind the folder's cells in view. A stored thumbnail
// the main window already holds is only decoded. Results are posted to this object as events and
// reach the GUI thread's receivers as signals.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace qm {

class ThreadPriority;

class WizardThumbnails : public QObject {
    Q_OBJECT
public:
    // stored: for each path, the main window's stored thumbnail (a small JPEG), or empty.
    WizardThumbnails(const QList<QByteArray>& paths, const std::vector<QByteArray>& stored, ThreadPriority& priority,
                     QObject* parent = nullptr);
    // Stops the decodes under way and waits for the threads.
    ~WizardThumbnails() override;

    // These pictures next, in this order, before any other still waiting. GUI thread.
    void prefer(const std::vector<int>& indices);

Q_SIGNALS:
    void ready(int index, const QImage& thumbnail);

protected:
    bool event(QEvent* event) override;

private:
    void work();
    bool nextIndex(int& index);

    QList<QByteArray> m_paths;
    std::vector<QByteArray> m_stored;
    ThreadPriority& m_priority;
    // Guarded by m_mutex: what is still to build, and which are taken or done.
    std::mutex m_mutex;
    std::deque<int> m_waiting;
    std::vector<bool> m_taken;
    // Set once when the pool goes away; the decodes read it as their stop flag.
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

// A picture's stored thumbnail (at most 255 x 255, upright) as an image; null when it cannot be
// built. The decode gives up while stop is true. Safe on any thread.
QImage storedThumbnailImage(const QByteArray& path, const std::atomic<bool>* stop = nullptr);

// A stored thumbnail's JPEG data as an image; null when it cannot be decoded. Safe on any thread.
QImage decodeStoredThumbnail(const QByteArray& stream);

} // namespace qm
