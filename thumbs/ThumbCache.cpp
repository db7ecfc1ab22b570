#include "thumbs/ThumbCache.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

namespace {

// Entries waiting for the writer at most: about 2.5 MB of thumbnails.
constexpr size_t MaxWaiting = 256;
// An entry file larger than this is not an entry.
constexpr off_t MaxEntryBytes = 2 << 20;
// A trim takes the folder down to this part of the cap, so it does not run at every write.
constexpr double TrimTo = 0.9;
// A temporary file this old was left by a program that ended while writing it.
constexpr time_t StaleTemporarySeconds = 3600;
constexpr char Suffix[] = ".thumb";
// How long the end of the program waits for entries still to be written.
constexpr std::chrono::seconds CloseLimit{1};

QByteArray canonical(const QByteArray& path)
{
    char* resolved = ::realpath(path.constData(), nullptr);
    if (!resolved)
        return {};
    QByteArray result(resolved);
    std::free(resolved);
    return result;
}

bool makeFolder(const QByteArray& path) { return ::mkdir(path.constData(), 0700) == 0 || errno == EEXIST; }

// The whole of a small file, or none.
std::optional<QByteArray> readSmallFile(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > MaxEntryBytes)
        return std::nullopt;
    QByteArray bytes(static_cast<qsizetype>(st.st_size), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return std::nullopt;
        done += got;
    }
    return bytes;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += put;
    }
    return true;
}

} // namespace

ThumbCache::ThumbCache(const QByteArray& folder, qint64 capBytes) : m_cap(capBytes)
{
    makeFolder(folder);
    m_folder = canonical(folder);
    m_usable = !m_folder.isEmpty() && ::access(m_folder.constData(), W_OK | X_OK) == 0;
}

std::unique_ptr<ThumbCache> ThumbCache::forUser()
{
    if (qgetenv("QUILLMERE_THUMB_CACHE") == "0")
        return nullptr;
    QByteArray base = qgetenv("XDG_CACHE_HOME");
    if (!base.startsWith('/'))
        base = qgetenv("HOME") + "/.cache";
    if (base == "/.cache" || !makeFolder(base) || !makeFolder(base + "/quillmere"))
        return nullptr;
    auto cache = std::make_unique<ThumbCache>(base + "/quillmere/thumbnails");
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
    if (!m_usable)
        return std::nullopt;
    const QByteArray picture = canonical(path);
    // A picture inside the cache folder is never cached: the cache would hold itself.
    if (picture.isEmpty() || picture.startsWith(m_folder + '/'))
        return std::nullopt;
    const std::optional<FileIdentity> identity = fileIdentityOf(picture);
    if (!identity)
        return std::nullopt;
    return PictureKey{picture, *identity};
}

std::optional<ThumbCacheEntry> ThumbCache::read(const PictureKey& key) const
{
    const QByteArray path = m_folder + '/' + thumbCacheEntryName(key.picture);
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<ThumbCacheEntry> entry;
    if (const std::optional<QByteArray> bytes = readSmallFile(fd))
        entry = decodeThumbCacheEntry(*bytes);
    const bool same = entry && entry->picture == key.picture && entry->identity == key.identity;
    if (same)
        ::futimens(fd, nullptr); // its time says when it was last used, for the cap
    ::close(fd);
    return same ? entry : std::nullopt;
}

void ThumbCache::write(ThumbCacheEntry entry)
{
    if (!m_usable)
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
    QByteArray temporary = m_folder + "/.tmp-XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC); // made 0600
    if (fd < 0)
        return;
    const bool written = writeAll(fd, bytes);
    ::close(fd);
    // Renamed into place whole, so a reader in this or another program sees the old entry or the new.
    if (!written ||
        ::rename(temporary.constData(), (m_folder + '/' + thumbCacheEntryName(entry.picture)).constData()) != 0) {
        ::unlink(temporary.constData());
        return;
    }
    if (m_bytes >= 0)
        m_bytes += bytes.size();
    if (m_bytes < 0 || m_bytes > m_cap)
        trim();
}

void ThumbCache::trim()
{
    struct Found {
        QByteArray path;
        qint64 bytes;
        bool pictureGone;
        struct timespec used;
    };
    std::vector<Found> entries;
    qint64 total = 0;
    DIR* dir = ::opendir(m_folder.constData());
    if (!dir)
        return;
    const time_t now = ::time(nullptr);
    while (const dirent* item = ::readdir(dir)) {
        const QByteArray name(item->d_name);
        const QByteArray path = m_folder + '/' + name;
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (name.startsWith(".tmp-")) {
            if (now - st.st_mtim.tv_sec > StaleTemporarySeconds)
                ::unlink(path.constData());
            continue;
        }
        if (!name.endsWith(Suffix))
            continue;
        total += st.st_size;
        entries.push_back(Found{path, st.st_size, false, st.st_mtim});
    }
    ::closedir(dir);
    m_bytes = total;
    if (total <= m_cap)
        return;
    // Entries of pictures that no longer exist go first, then the least recently used.
    for (Found& found : entries) {
        const int fd = ::open(found.path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        const std::optional<QByteArray> bytes = fd >= 0 ? readSmallFile(fd) : std::nullopt;
        if (fd >= 0)
            ::close(fd);
        const std::optional<ThumbCacheEntry> entry = bytes ? decodeThumbCacheEntry(*bytes) : std::nullopt;
        found.pictureGone = !entry || fileIdentityOf(entry->picture) != entry->identity;
    }
    std::sort(entries.begin(), entries.end(), [](const Found& a, const Found& b) {
        if (a.pictureGone != b.pictureGone)
            return a.pictureGone;
        return a.used.tv_sec != b.used.tv_sec ? a.used.tv_sec < b.used.tv_sec : a.used.tv_nsec < b.used.tv_nsec;
    });
    const auto goal = static_cast<qint64>(static_cast<double>(m_cap) * TrimTo);
    for (const Found& found : entries) {
        if (m_bytes <= goal)
            break;
        if (::unlink(found.path.constData()) == 0)
            m_bytes -= found.bytes;
    }
}

} // namespace qm
