/*
 * Builds thumbnails for the wizard's pictures on threads of its own. Each worker lowers its
 * priority and takes indices from a mutex-guarded queue that prefer() can reorder. It then either
 * decodes the stored JPEG it was given or builds one from the file under a shared decode slot.
 * Each result is posted as a PictureReadyEvent and emitted as ready() from event() on the object's
 * thread. m_taken lets an index be built at most once even when it is queued several times.
 * m_stop, set in the destructor, ends the workers and their decodes before the join.
 */
#include "wizard/WizardThumbnails.h"

#include "jpeg/JpegCodec.h"
#include "platform/PostedEvents.h"
#include "platform/ThreadPriority.h"
#include "thumbs/BitmapImage.h"
#include "thumbs/DecodeSlots.h"
#include "thumbs/StoredThumbBuilder.h"
#include "wizard/PictureReadyEvent.h"

#include <algorithm>

namespace qm {

QImage decodeStoredThumbnail(const QByteArray& stream)
{
    try {
        JpegCodec reader;
        reader.loadFromMemory(stream);
        Bitmap24 bitmap;
        reader.decode(bitmap);
        return upsideDownView(bitmap).mirrored(false, true);
    } catch (const JpegError&) {
        return {};
    }
}

QImage storedThumbnailImage(const QByteArray& path, const std::atomic<bool>* stop)
{
    // A path without a slash gives -1, an empty folder and the whole path as the file name.
    const int slash = path.lastIndexOf('/');
    const QByteArray folder = path.left(slash + 1);
    JpegCodec codec;
    codec.setStopFlag(stop);
    // The builder is bounded to 255 x 255, and messages passed to its callback are discarded.
    StoredThumbBuilder builder(codec, folder, 255, 255, [](const QString&) {});
    TThumbData record;
    record.FileName = path.mid(slash + 1);
    builder.BuildStoredThumb(record);
    return record.ThumbStream ? decodeStoredThumbnail(*record.ThumbStream) : QImage();
}

WizardThumbnails::WizardThumbnails(const QList<QByteArray>& paths, const std::vector<QByteArray>& stored,
                                   ThreadPriority& priority, QObject* parent)
    : QObject(parent), m_paths(paths), m_stored(stored), m_priority(priority)
{
    // Resizing gives every index an entry, empty when nothing was stored for it, even if stored is
    // shorter than paths.
    m_stored.resize(static_cast<size_t>(paths.size()));
    m_taken.assign(static_cast<size_t>(paths.size()), false);
    for (int i = 0; i < paths.size(); ++i)
        m_waiting.push_back(i);
    // For example, a thread count of 8 with 3 pictures starts 3 threads; with no pictures, none
    // start.
    const int threads = std::clamp(thumbThreadCount(), 1, std::max(1, static_cast<int>(paths.size())));
    for (int t = 0; t < threads && !paths.isEmpty(); ++t)
        m_threads.emplace_back([this] { work(); });
}

WizardThumbnails::~WizardThumbnails()
{
    m_stop.store(true, std::memory_order_relaxed);
    for (std::thread& thread : m_threads)
        thread.join();
}

void WizardThumbnails::prefer(const std::vector<int>& indices)
{
    const std::lock_guard lock(m_mutex);
    // Walking backwards keeps the given order at the front: {4, 7} pushes 7 and then 4, so 4 comes
    // out first.
    for (auto it = indices.rbegin(); it != indices.rend(); ++it)
        if (*it >= 0 && *it < static_cast<int>(m_taken.size()) && !m_taken[static_cast<size_t>(*it)])
            m_waiting.push_front(*it); // an older place in the queue is skipped once taken
}

bool WizardThumbnails::nextIndex(int& index)
{
    const std::lock_guard lock(m_mutex);
    while (!m_waiting.empty()) {
        index = m_waiting.front();
        m_waiting.pop_front();
        // Entries for indices already taken are dropped, so a preferred picture is built once.
        if (!m_taken[static_cast<size_t>(index)]) {
            m_taken[static_cast<size_t>(index)] = true;
            return true;
        }
    }
    return false;
}

void WizardThumbnails::work()
{
    m_priority.lowerCurrentThread();
    int index = 0;
    while (!m_stop.load(std::memory_order_relaxed) && nextIndex(index)) {
        const QByteArray& stored = m_stored[static_cast<size_t>(index)];
        QImage image;
        if (stored.isEmpty()) {
            // A whole picture's decode shares the cores with the folder's run, behind its cells in view.
            const DecodeSlot slot(DecodeSlots::shared(), DecodeRank::Wizard, &m_stop);
            // Without a slot, the worker ends rather than decoding.
            if (!slot.held())
                return;
            image = storedThumbnailImage(m_paths.at(index), &m_stop);
        } else {
            image = decodeStoredThumbnail(stored);
        }
        // A result finished after the stop is not posted.
        if (m_stop.load(std::memory_order_relaxed))
            return;
        // An event still queued when this object is destroyed is dropped with it.
        postAcrossThreads(*this, new PictureReadyEvent(index, std::move(image)));
    }
}

bool WizardThumbnails::event(QEvent* event)
{
    receivePostedEvents();
    if (event->type() != PictureReadyEvent::Kind)
        return QObject::event(event);
    const auto* ready = static_cast<PictureReadyEvent*>(event);
    Q_EMIT this->ready(ready->index, ready->image);
    return true;
}

} // namespace qm
