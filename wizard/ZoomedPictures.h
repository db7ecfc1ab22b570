#pragma once
// Pictures decoded at the size the preview shows them, for a sharp view where the stored thumbnail
// would be stretched (a zoomed picture, a large frame). One thread of its own, joined when the
// object goes; the decodes are scaled by libjpeg (1/2 .. 1/8) and take the process's decode slots
// behind the folder's cells in view. Results arrive on the GUI thread; a few are kept.
#include <QByteArray>
#include <QImage>
#include <QObject>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace qm {

class ThreadPriority;

class ZoomedPictures : public QObject {
    Q_OBJECT
public:
    explicit ZoomedPictures(ThreadPriority& priority, QObject* parent = nullptr);
    // Stops the decode under way and waits for the thread.
    ~ZoomedPictures() override;

    // The largest decode of the picture that is ready, or a null image. GUI thread.
    QImage largest(int picture) const;
    // Asks for the picture with at least this long edge in pixels (its own size at most), unless
    // one as large is ready or asked for. GUI thread.
    void request(int picture, const QByteArray& path, int longEdge);
    // Drops what is asked for and not yet begun: the pictures of a page no longer shown. GUI thread.
    void forgetWaiting();

Q_SIGNALS:
    void ready(int picture);

protected:
    bool event(QEvent* event) override;

private:
    struct Request {
        int picture;
        QByteArray path;
        int longEdge;
    };
    void work();
    void keep(int picture, const QImage& image);

    ThreadPriority& m_priority;
    // Guarded by m_mutex: the requests not yet begun, and the end of the thread.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Request> m_waiting;
    bool m_quit = false;
    // Set once when the object goes; the decode under way reads it as its stop flag.
    std::atomic<bool> m_stop{false};
    // GUI thread only: the decodes kept, most recent last, and the long edge asked for each picture.
    std::deque<std::pair<int, QImage>> m_kept;
    std::map<int, int> m_asked;
    std::thread m_thread;
};

// The picture decoded at the smallest libjpeg scale whose long edge reaches longEdge (the full size
// when none does), turned upright by its EXIF orientation; null when it cannot be decoded. The
// decode gives up while stop is true. Safe on any thread.
QImage decodeScaledUpright(const QByteArray& path, int longEdge, const std::atomic<bool>* stop = nullptr);

} // namespace qm
