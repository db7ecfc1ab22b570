/*
 * Caches catalogue thumbnails decoded and scaled to a display size, and is used only from the GUI
 * thread. Entries are owned by m_entries and found through m_byIndex, which holds raw pointers
 * into them; m_bytes sums their sizes. A request for another size drops the old entry and makes a
 * new one. After each new entry, the entries with the earliest day stamps from the clock are
 * evicted until m_limit holds.
 */
#include "thumbs/DisplayCache.h"

#include "thumbs/BiResample.h"
#include "thumbs/BitmapImage.h"
#include "thumbs/ThumbMath.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>

namespace qm {

DisplayCache::DisplayCache(const Catalogue& thumbList, JpegCodec& displayJpeg, Clock& clock, int limit)
    : m_thumbList(thumbList), m_displayJpeg(displayJpeg), m_clock(clock), m_limit(limit)
{
}

const Bitmap24* DisplayCache::DisplayBitmap(int index, int thumbSize)
{
    // Nothing here locks: the entries are touched only from the application's main thread.
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    if (const auto found = m_byIndex.find(index); found != m_byIndex.end()) {
        DisplayCacheEntry* entry = found->second;
        if (entry->DisplaySize == thumbSize) {
            entry->LastUse = m_clock.nowDays();
            return &entry->Bitmap;
        }
        // Made for another display size.
        const auto position =
            std::find_if(m_entries.begin(), m_entries.end(), [entry](const auto& e) { return e.get() == entry; });
        // Dropped before the rebuild so its bytes leave m_bytes and its map entry is replaced
        // rather than left pointing at freed memory.
        evict(static_cast<size_t>(position - m_entries.begin()));
    }
    const TThumbData& record = *m_thumbList.at(static_cast<size_t>(index));
    // A record with no stream yields nullptr and caches nothing, so a later call tries again.
    if (!record.ThumbStream)
        return nullptr;
    auto entry = std::make_unique<DisplayCacheEntry>();
    entry->Bitmap = makeBitmap(*record.ThumbStream, record.ThumbWidth.load(std::memory_order_relaxed),
                               record.ThumbHeight.load(std::memory_order_relaxed), thumbSize);
    entry->Index = index;
    // Counts three bytes per pixel and ignores any row padding in the stride.
    entry->ByteSize = entry->Bitmap.width() * entry->Bitmap.height() * 3;
    entry->LastUse = m_clock.nowDays();
    entry->DisplaySize = thumbSize;
    m_bytes += entry->ByteSize;
    m_byIndex[index] = entry.get();
    // Each entry has its own allocation, so the map's pointers stay valid as the vector grows or
    // shifts.
    m_entries.push_back(std::move(entry));
    const DisplayCacheEntry* made = m_entries.back().get();
    evictToBudget(made);
    return &made->Bitmap;
}

Bitmap24 DisplayCache::makeBitmap(const QByteArray& stream, int thumbWidth, int thumbHeight, int thumbSize)
{
    // The whole-number ratio of the stored thumbnail to the display size: 640 x 480 at 160 gives
    // min(4, 3) = 3; a thumbSize of 0 or less gives 0.
    const int q = thumbSize > 0 ? std::min(thumbWidth / thumbSize, thumbHeight / thumbSize) : 0;
    m_displayJpeg.setScale(ChooseDecodeScale(q));
    m_displayJpeg.loadFromMemory(stream);
    const int decodedW = m_displayJpeg.scaledWidth(), decodedH = m_displayJpeg.scaledHeight();
    const QSize fit = FitInBox(decodedW, decodedH, thumbSize, thumbSize);
    Bitmap24 result;
    if (fit.width() == decodedW) {
        m_displayJpeg.decode(result); // already fits: decoded straight into the result
        return result;
    }
    Bitmap24 decoded;
    m_displayJpeg.decode(decoded);
    result.setSize(fit.width(), fit.height());
    // Targets under 5 pixels on a side use Qt's plain stretch instead of the bilinear path.
    if (fit.width() >= 5 && fit.height() >= 5)
        BiResample(decoded, result);
    else
        stretchBitmap(decoded, result);
    return result;
}

void DisplayCache::evict(size_t position)
{
    // Bytes and the map are updated before the erase destroys the entry they read.
    m_bytes -= m_entries[position]->ByteSize;
    m_byIndex.erase(m_entries[position]->Index);
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(position));
}

void DisplayCache::evictToBudget(const DisplayCacheEntry* keep)
{
    // The last remaining entry is never evicted, so one entry larger than the limit stays.
    while (m_bytes > m_limit && m_entries.size() > 1) {
        // The earliest LastUse not later than now; among equal ones the later entry; if every entry
        // is stamped later than now (the clock went back), the first. keep, the entry just made, comes
        // last in the list, so the first is never it.
        double ref = m_clock.nowDays();
        size_t victim = 0;
        for (size_t i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].get() != keep && m_entries[i]->LastUse <= ref) {
                ref = m_entries[i]->LastUse;
                victim = i;
            }
        }
        evict(victim);
    }
}

void DisplayCache::ClearDisplayCache()
{
    while (!m_entries.empty())
        m_entries.pop_back();
    // The map held pointers into the freed entries, so it is emptied with them.
    m_byIndex.clear();
    m_bytes = 0;
}

} // namespace qm
