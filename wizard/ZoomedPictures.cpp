#include "wizard/ZoomedPictures.h"

#include "thumbs/BitmapImage.h"
#include "jpeg/ExifOrientation.h"
#include "jpeg/JpegCodec.h"
#include "platform/PostedEvents.h"
#include "platform/ThreadPriority.h"
#include "thumbs/DecodeSlots.h"
#include "wizard/PictureReadyEvent.h"

#include <algorithm>

namespace qm {

namespace {

// Decodes kept at a time, a page's pictures and a few of the pages before, within a memory bound:
// a picture zoomed to its full size can hold 50 MB.
constexpr size_t KeptDecodes = 8;
constexpr qint64 KeptBytes = 160LL * 1024 * 1024;

} // namespace

QImage decodeScaledUpright(const QByteArray& path, int longEdge, const std::atomic<bool>* stop)
{
    try {
        JpegCodec codec;
        codec.setStopFlag(stop);
        codec.loadFromFile(path);
        for (const int scale : {8, 4, 2, 1}) {
            codec.setScale(scale);
            if (std::max(codec.scaledWidth(), codec.scaledHeight()) >= longEdge || scale == 1)
                break;
        }
        Bitmap24 bitmap;
        codec.decode(bitmap);
        const Bitmap24 upright = orientUpright(bitmap, codec.orientation());
        return upsideDownView(upright).mirrored(false, true);
    } catch (const JpegError&) { // stopped too
        return {};
    }
}

ZoomedPictures::ZoomedPictures(ThreadPriority& priority, QObject* parent)
    : QObject(parent), m_priority(priority), m_thread([this] { work(); })
{
}

ZoomedPictures::~ZoomedPictures()
{
    {
        const std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_stop.store(true, std::memory_order_relaxed);
    m_wake.notify_one();
    m_thread.join();
}

QImage ZoomedPictures::largest(int picture) const
{
    for (auto it = m_kept.rbegin(); it != m_kept.rend(); ++it)
        if (it->first == picture)
            return it->second;
    return {};
}

void ZoomedPictures::request(int picture, const QByteArray& path, int longEdge)
{
    const auto asked = m_asked.find(picture);
    if (asked != m_asked.end() && asked->second >= longEdge)
        return;
    m_asked[picture] = longEdge;
    {
        const std::lock_guard lock(m_mutex);
        // A larger view of the same picture replaces a smaller one still waiting.
        std::erase_if(m_waiting, [picture](const Request& r) { return r.picture == picture; });
        m_waiting.push_back(Request{picture, path, longEdge});
    }
    m_wake.notify_one();
}

void ZoomedPictures::forgetWaiting()
{
    const std::lock_guard lock(m_mutex);
    for (const Request& r : m_waiting)
        m_asked.erase(r.picture); // asked again when shown again
    m_waiting.clear();
}

void ZoomedPictures::keep(int picture, const QImage& image)
{
    std::erase_if(m_kept, [picture](const auto& kept) { return kept.first == picture; });
    m_kept.emplace_back(picture, image);
    const auto keptBytes = [this] {
        qint64 bytes = 0;
        for (const auto& kept : m_kept)
            bytes += kept.second.sizeInBytes();
        return bytes;
    };
    while (m_kept.size() > KeptDecodes || (m_kept.size() > 1 && keptBytes() > KeptBytes)) {
        m_asked.erase(m_kept.front().first);
        m_kept.pop_front();
    }
}

void ZoomedPictures::work()
{
    m_priority.lowerCurrentThread();
    for (;;) {
        Request request;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_quit || !m_waiting.empty(); });
            if (m_quit)
                return;
            request = std::move(m_waiting.front());
            m_waiting.pop_front();
        }
        QImage image;
        {
            const DecodeSlot slot(DecodeSlots::shared(), DecodeRank::Wizard, &m_stop);
            if (!slot.held())
                return;
            image = decodeScaledUpright(request.path, request.longEdge, &m_stop);
        }
        if (m_stop.load(std::memory_order_relaxed))
            return;
        if (image.isNull())
            continue; // the thumbnail stays
        // An event still queued when this object is destroyed is dropped with it.
        postAcrossThreads(*this, new PictureReadyEvent(request.picture, std::move(image)));
    }
}

bool ZoomedPictures::event(QEvent* event)
{
    receivePostedEvents();
    if (event->type() != PictureReadyEvent::Kind)
        return QObject::event(event);
    const auto* decoded = static_cast<PictureReadyEvent*>(event);
    keep(decoded->index, decoded->image);
    Q_EMIT ready(decoded->index);
    return true;
}

} // namespace qm
