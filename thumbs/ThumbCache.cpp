#include "thumbs/ThumbCache.h"

#include "platform/PathQueries.h"
#include "platform/UserCacheFolder.h"
#include "thumbs/ThumbCacheTrim.h"

namespace qm {

namespace {

// Entries waiting for the writer at most: about 2.5 MB of thumbnails.
constexpr size_t MaxWaiting = 256;
// How long the end of the program waits for entries still to be written.
constexpr std::chrono::seconds CloseLimit{1};

} // namespace

ThumbCache::ThumbCache(const QByteArray& base, qint64 capBytes) : m_folder(base), m_cap(capBytes) {}

std::unique_ptr<ThumbCache> ThumbCache::forUser()
{
    if (qgetenv("QUILLMERE_THUMB_CACHE") == "0")
        return nullptr;
    const QByteArray base = userCacheBase();
    if (base.isEmpty())
        return nullptr;
    auto cache = std::make_unique<ThumbCache>(base);
    return cache->usable() ? std::move(cache) : nullptr;
}

ThumbCache::~ThumbCache()
{
    {
        std::lock_guard lock(m_mutex);
        m_closing = true;
        m_closeBy = std::chrono::steady_clock::now() + CloseLimit;
    }
    m_changed.notify_all();
    if (m_writer.joinable())
        m_writer.join();
}

std::optional<PictureKey> ThumbCache::keyOf(const QByteArray& path) const
{
    if (!usable())
        return std::nullopt;
    const QByteArray picture = canonicalPath(path);
    // A picture inside the cache folder is never cached: the cache would hold itself.
    if (picture.isEmpty() || picture.startsWith(folder() + '/'))
        return std::nullopt;
    const std::optional<FileIdentity> identity = fileIdentityOf(picture);
    if (!identity)
        return std::nullopt;
    return PictureKey{picture, *identity};
}

std::optional<ThumbCacheEntry> ThumbCache::read(const PictureKey& key) const
{
    if (!usable())
        return std::nullopt;
    const QByteArray name = thumbCacheEntryName(key.picture);
    const std::optional<QByteArray> bytes = m_folder.read(name, MaxThumbCacheEntryBytes);
    std::optional<ThumbCacheEntry> entry = bytes ? decodeThumbCacheEntry(*bytes) : std::nullopt;
    if (!entry || entry->picture != key.picture || entry->identity != key.identity)
        return std::nullopt;
    m_folder.markUsed(name); // its time says when it was last used, for the cap
    return entry;
}

void ThumbCache::write(ThumbCacheEntry entry)
{
    if (!usable())
        return;
    {
        std::lock_guard lock(m_mutex);
        if (m_closing || m_waiting.size() >= MaxWaiting)
            return; // dropped: the picture is built again next time
        m_waiting.push_back(std::move(entry));
        if (!m_writer.joinable())
            m_writer = std::thread([this] { writeEntries(); });
    }
    m_changed.notify_all();
}

void ThumbCache::flush()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_waiting.empty() && !m_writing; });
}

bool ThumbCache::closing()
{
    std::lock_guard lock(m_mutex);
    return m_closing;
}

void ThumbCache::writeEntries()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_closing || !m_waiting.empty(); });
        if (m_closing && (m_waiting.empty() || std::chrono::steady_clock::now() > m_closeBy)) {
            m_waiting.clear();
            m_changed.notify_all();
            return;
        }
        const ThumbCacheEntry entry = std::move(m_waiting.front());
        m_waiting.pop_front();
        m_writing = true;
        lock.unlock();
        store(entry);
        lock.lock();
        m_writing = false;
        m_changed.notify_all();
    }
}

void ThumbCache::store(const ThumbCacheEntry& entry)
{
    const QByteArray bytes = encodeThumbCacheEntry(entry);
    if (!m_folder.write(thumbCacheEntryName(entry.picture), bytes))
        return;
    if (m_bytes >= 0)
        m_bytes += bytes.size();
    // Stopped when the program ends: what is left over is trimmed by a later run.
    if (m_bytes < 0 || m_bytes > m_cap)
        m_bytes = trimThumbCache(m_folder, m_cap, [this] { return closing(); }).value_or(-1);
}

} // namespace qm
