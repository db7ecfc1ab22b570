#pragma once
// Stored thumbnails kept on disk between runs, one file an entry in a private folder of the user's
// own, so a folder seen before fills in at once. An entry holds exactly the bytes
// the builder made and is taken only while its picture's file is the very one it was built from.
// Entries are written by a thread of the cache's own, each into a temporary file renamed into
// place, so several instances of the program may share the folder and a slow disk never holds up
// a build; the folder is kept under a size cap. A folder that cannot be made, or that is not
// wholly the user's own, means no cache, never an error.
#include "thumbs/ThumbCacheEntry.h"
#include "thumbs/ThumbCacheFolder.h"

#include <QByteArray>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace qm {

// A picture as the cache knows it: where it really is, and which version of it.
struct PictureKey {
    QByteArray picture; // canonical path
    FileIdentity identity;
};

class ThumbCache {
public:
    static constexpr qint64 DefaultCapBytes = qint64(256) << 20;

    // The cache in base/quillmere/thumbnails ("Quillmere" on Windows; see ThumbCacheFolder); base is
    // an absolute path.
    explicit ThumbCache(const QByteArray& base, qint64 capBytes = DefaultCapBytes);
    // The user's cache, below userCacheBase(): $XDG_CACHE_HOME/quillmere/thumbnails (~/.cache when
    // unset), %LOCALAPPDATA%\Quillmere\thumbnails on Windows; none when QUILLMERE_THUMB_CACHE is 0 or
    // the folder cannot be used.
    static std::unique_ptr<ThumbCache> forUser();
    // Lets the writer store what waits for up to a second, then ends it; the rest are dropped, and
    // a trim under way stops at the next file.
    ~ThumbCache();
    ThumbCache(const ThumbCache&) = delete;
    ThumbCache& operator=(const ThumbCache&) = delete;

    bool usable() const { return m_folder.isOpen(); }
    const QByteArray& folder() const { return m_folder.path(); }

    // Any thread. The picture at path as it is now; none when it is gone or lies inside the cache
    // folder.
    std::optional<PictureKey> keyOf(const QByteArray& path) const;
    // Any thread. The entry of that very picture, when one is whole.
    std::optional<ThumbCacheEntry> read(const PictureKey& key) const;
    // Any thread; returns at once. The writer stores it later; dropped when many wait already.
    void write(ThumbCacheEntry entry);
    // Waits until every entry handed to write is stored or dropped.
    void flush();

private:
    void writeEntries();
    void store(const ThumbCacheEntry& entry);
    bool closing();

    const ThumbCacheFolder m_folder;
    qint64 m_cap;
    // Guards the fields below; m_changed tells the writer of work and flush of its end.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<ThumbCacheEntry> m_waiting;
    bool m_writing = false;
    bool m_closing = false;
    std::chrono::steady_clock::time_point m_closeBy;
    std::thread m_writer; // started with the first entry
    // The writer's own: bytes in the folder as far as it knows (-1: not counted yet, or a trim was
    // stopped).
    qint64 m_bytes = -1;
};

} // namespace qm
