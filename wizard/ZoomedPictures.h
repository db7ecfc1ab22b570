#pragma once
// Pictures decoded at the size the preview shows them, for a sharp view where the stored thumbnail
// would be stretched (a zoomed picture, a large frame). One thread of its own, joined when the
// object goes; the decodes are scaled by libjpeg (1/2 .. 1/8) and take the process's decode slots
// behind the folder's cells in view. Results arrive on the GUI thread; the page's are kept, within a
// memory bound, and a few of the pages before.
#include <QByteArray>
#include <QImage>
#include <QObject>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace qm {

class ThreadPriority;

class ZoomedPictures : public QObject {
    Q_OBJECT
public:
    // The memory the decodes kept may take together: a picture zoomed to its full size can hold
    // 50 MB.
    static constexpr qint64 DefaultKeptBytes = 160LL * 1024 * 1024;

    explicit ZoomedPictures(ThreadPriority& priority, QObject* parent = nullptr, qint64 keptBytes = DefaultKeptBytes);
    // Stops the decode under way and waits for the thread.
    ~ZoomedPictures() override;

    // The largest decode of the picture that is ready, or a null image. GUI thread.
    QImage largest(int picture) const;
    // Asks for the picture with at least this long edge in pixels (its own size at most), unless a
    // decode kept is as large or the page shown asked for one as large already. A picture of the
    // page whose decode was let go past the memory bound is so not asked again until the page, or
    // the size it is shown at, changes. GUI thread.
    void request(int picture, const QByteArray& path, int longEdge);
    // The pictures of the page now shown (the same page again changes nothing): what other pages
    // asked for and is not yet begun is dropped, and their decodes are let go before the page's
    // own. GUI thread.
    void showPage(const std::vector<int>& pictures);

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
    struct Kept {
        int picture;
        int answers; // the longest edge asked for that this decode shows sharp
        QImage image;
    };
    void work();
    void keep(int picture, int longEdge, const QImage& image);
    void letGo();

    ThreadPriority& m_priority;
    const qint64 m_keptBytes;
    // Guarded by m_mutex: the requests not yet begun, and the end of the thread.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Request> m_waiting;
    bool m_quit = false;
    // Set once when the object goes; the decode under way reads it as its stop flag.
    std::atomic<bool> m_stop{false};
    // GUI thread only: the decodes kept, most recent last; the pictures of the page shown, and the
    // long edge each of them asked for since the page was shown.
    std::deque<Kept> m_kept;
    std::set<int> m_page;
    std::map<int, int> m_asked;
    std::thread m_thread;
};

// The picture decoded at the smallest libjpeg scale whose long edge reaches longEdge (the full size
// when none does), turned upright by its EXIF orientation; null when it cannot be decoded. The
// decode gives up while stop is true. Safe on any thread.
QImage decodeScaledUpright(const QByteArray& path, int longEdge, const std::atomic<bool>* stop = nullptr);

} // namespace qm
