#pragma once
// The thumbnail cache's folder, opened once and checked: every folder from the cache's base down is
// a folder of the user's own and no link, and the cache's own folders are private (0700). Entries
// are reached through the open folder, never through a path, and only regular files of the user's
// own are read or removed, so neither a link nor a file another user placed is ever followed,
// shown or deleted. It knows files, not what an entry holds.
#include <QByteArray>

#include <ctime>
#include <functional>
#include <optional>
#include <vector>

namespace qm {

class ThumbCacheFolder {
public:
    // base/quillmere/thumbnails; base and the two below it are made (0700) where missing. Not open
    // when any of them is a link, not a folder, or another user's, or cannot be made private.
    explicit ThumbCacheFolder(const QByteArray& base);
    ~ThumbCacheFolder();
    ThumbCacheFolder(const ThumbCacheFolder&) = delete;
    ThumbCacheFolder& operator=(const ThumbCacheFolder&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // Canonical, no trailing slash; empty when not open.
    const QByteArray& path() const { return m_path; }

    // Any thread. The whole file, when it is a regular file of the user's own of at most maxBytes.
    std::optional<QByteArray> read(const QByteArray& name, qint64 maxBytes) const;
    // Any thread. Its modification time becomes now: the time it was last used.
    void markUsed(const QByteArray& name) const;
    // Writes a temporary file (0600) and renames it to name, so a reader sees the old file or the
    // new one, whole.
    bool write(const QByteArray& name, const QByteArray& bytes) const;

    struct File {
        QByteArray name;
        qint64 bytes = 0;
        struct timespec modified {};
    };
    // The regular files of the user's own in the folder; none when stop said so before the end.
    // stop is asked before each file.
    std::optional<std::vector<File>> files(const std::function<bool()>& stop) const;
    // Removes the file when it is still a regular file of the user's own (a link is never removed).
    bool remove(const QByteArray& name) const;

    // Whether a name is one write gives its temporary files.
    static bool isTemporaryName(const QByteArray& name);

private:
    int m_fd = -1;
    QByteArray m_path;
};

} // namespace qm
