#pragma once
// Display-sized bitmaps of the stored thumbnails, kept within a byte budget, least recently used out
// first. Main thread only; the worker never touches it.
#include "catalogue/Catalogue.h"
#include "jpeg/Bitmap24.h"
#include "jpeg/JpegCodec.h"
#include "platform/Clock.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace qm {

struct DisplayCacheEntry {
    int Index = 0;       // catalogue index
    int ByteSize = 0;    // width x height x 3
    double LastUse = 0;  // local time in days
    int DisplaySize = 0; // the ThumbSize it was made for
    Bitmap24 Bitmap;
};

class DisplayCache {
public:
    DisplayCache(const Catalogue& thumbList, JpegCodec& displayJpeg, Clock& clock, int limit);

    // The bitmap of a finished record (the caller has read HasThumb) fitted into thumbSize squared;
    // none when the record has no stored thumbnail. Borrowed: valid until the next call. Throws
    // JpegError when the stored thumbnail cannot be decoded; the cache is then as before the miss.
    const Bitmap24* DisplayBitmap(int index, int thumbSize);
    void ClearDisplayCache();

    int DisplayCacheBytes() const { return m_bytes; }
    int DisplayCacheLimit() const { return m_limit; }
    const std::vector<std::unique_ptr<DisplayCacheEntry>>& entries() const { return m_entries; }

private:
    Bitmap24 makeBitmap(const QByteArray& stream, int thumbWidth, int thumbHeight, int thumbSize);
    void evict(size_t position);
    void evictToBudget(const DisplayCacheEntry* keep);

    const Catalogue& m_thumbList;
    JpegCodec& m_displayJpeg;
    Clock& m_clock;
    int m_limit;
    int m_bytes = 0;
    std::vector<std::unique_ptr<DisplayCacheEntry>> m_entries; // in order of creation
    // Index to entry, so that a hit does not walk the list; one entry per index at most.
    std::unordered_map<int, DisplayCacheEntry*> m_byIndex;
};

} // namespace qm
