#include "wizard/ZoomedPictures.h"

#include "jpeg/ExifOrientation.h"
#include "jpeg/JpegCodec.h"
#include "platform/PostedEvents.h"
#include "platform/ThreadPriority.h"
#include "thumbs/BitmapImage.h"
#include "thumbs/DecodeSlots.h"
#include "wizard/PictureReadyEvent.h"

#include <algorithm>
#include <limits>

namespace qm {

namespace {

// Decodes kept of pictures not on the page shown, for going back a page.
constexpr size_t KeptOtherDecodes = 8;

} // namespace

QImage decodeScaledUpright(const QByteArray& path, int longEdge, const std::atomic<bool>* stop)
{
    try {
        JpegCodec codec;
        codec.setStopFlag(stop);
        // Bounded by the frame it fills, as a thumbnail's decode is by the thumbnail.
        codec.setMemoryLimit(JpegCodec::ReducedMemoryLimit);
        codec.setMemoryBudget(&MemoryBudget::reducedDecodes());
        codec.setNeededPixels(static_cast<qint64>(longEdge) * longEdge);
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

ZoomedPictures::ZoomedPictures(ThreadPriority& priority, QObject* parent, qint64 keptBytes)
    : QObject(parent), m_priority(priority), m_keptBytes(keptBytes), m_thread([this] { work(); })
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
    const auto kept =
        std::find_if(m_kept.begin(), m_kept.end(), [picture](const Kept& k) { return k.picture == picture; });
    return kept == m_kept.end() ? QImage() : kept->image;
}

void ZoomedPictures::request(int picture, const QByteArray& path, int longEdge)
{
    int& asked = m_asked[picture];
    if (asked >= longEdge)
        return;
    asked = longEdge;
    if (std::any_of(m_kept.begin(), m_kept.end(),
                    [&](const Kept& k) { return k.picture == picture && k.answers >= longEdge; }))
        return;
    {
        const std::lock_guard lock(m_mutex);
        // A larger view of the same picture replaces a smaller one still waiting.
        std::erase_if(m_waiting, [picture](const Request& r) { return r.picture == picture; });
        m_waiting.push_back(Request{picture, path, longEdge});
    }
    m_wake.notify_one();
}

void ZoomedPictures::showPage(const std::vector<int>& pictures)
{
    m_page = std::set<int>(pictures.begin(), pictures.end());
    const auto shown = [this](int picture) { return m_page.contains(picture); };
    std::erase_if(m_asked, [&](const auto& asked) { return !shown(asked.first); }); // asked again when shown again
    const std::lock_guard lock(m_mutex);
    std::erase_if(m_waiting, [&](const Request& r) { return !shown(r.picture); });
}

void ZoomedPictures::keep(int picture, int longEdge, const QImage& image)
{
    // The decode answers what it reaches; one that falls short of what was asked is the picture's
    // full size, and no larger one can be had.
    const int edge = std::max(image.width(), image.height());
    const int answers = edge < longEdge ? std::numeric_limits<int>::max() : edge;
    std::erase_if(m_kept, [picture](const Kept& k) { return k.picture == picture; });
    m_kept.push_back(Kept{picture, answers, image});
    letGo();
}

void ZoomedPictures::letGo()
{
    qint64 bytes = 0;
    size_t others = 0;
    for (const Kept& k : m_kept) {
        bytes += k.image.sizeInBytes();
        others += m_page.contains(k.picture) ? 0 : 1;
    }
    // Other pages' decodes go first, oldest first; the newest stays whatever it holds.
    for (auto it = m_kept.begin(); it + 1 < m_kept.end() && (others > KeptOtherDecodes || bytes > m_keptBytes);) {
        if (m_page.contains(it->picture)) {
            ++it;
            continue;
        }
        bytes -= it->image.sizeInBytes();
        --others;
        it = m_kept.erase(it);
    }
    // Past the memory bound the page's own go too, their thumbnails shown instead. Each counts as
    // asked for at the size it had, so the paints that follow do not ask for it again and the
    // page's decodes end; a larger view of it asks anew.
    while (bytes > m_keptBytes && m_kept.size() > 1) {
        const Kept& oldest = m_kept.front();
        int& asked = m_asked[oldest.picture];
        asked = std::max(asked, oldest.answers);
        bytes -= oldest.image.sizeInBytes();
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
        postAcrossThreads(*this, new PictureReadyEvent(request.picture, std::move(image), request.longEdge));
    }
}

bool ZoomedPictures::event(QEvent* event)
{
    receivePostedEvents();
    if (event->type() != PictureReadyEvent::Kind)
        return QObject::event(event);
    const auto* decoded = static_cast<PictureReadyEvent*>(event);
    keep(decoded->index, decoded->longEdge, decoded->image);
    Q_EMIT ready(decoded->index);
    return true;
}

} // namespace qm
