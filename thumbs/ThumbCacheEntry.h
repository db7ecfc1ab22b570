#pragma once
// One entry of the thumbnail cache as it lies on disk: the picture it was built from (its canonical
// path and the identity of its file then), the frame size the size probe found in it, the stored
// thumbnail's size and bytes, and a checksum over all of it, so a torn or damaged entry is never
// taken for a thumbnail.
#include <QByteArray>

#include <cstdint>
#include <optional>

namespace qm {

// What tells one version of a file from another: any change of these means a new picture.
struct FileIdentity {
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    std::uint64_t inode = 0;
    std::uint64_t device = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at path (links followed); none when it cannot be looked at.
std::optional<FileIdentity> fileIdentityOf(const QByteArray& path);

struct ThumbCacheEntry {
    QByteArray picture; // the picture's canonical path
    FileIdentity identity;
    // What the size probe found in the picture: a record filled from the entry carries it on to
    // the next probe, as the probe itself would have.
    int probedWidth = 0, probedHeight = 0;
    int width = 0, height = 0;
    QByteArray stream; // the stored thumbnail's JPEG bytes, exactly as built
};

QByteArray encodeThumbCacheEntry(const ThumbCacheEntry& entry);
// None when the bytes are not a whole entry: wrong mark, lengths past the end, a checksum that
// does not match.
std::optional<ThumbCacheEntry> decodeThumbCacheEntry(const QByteArray& bytes);

// An entry file larger than this is not an entry.
constexpr qint64 MaxThumbCacheEntryBytes = 2 << 20;

// The name of a picture's entry file in the cache folder.
QByteArray thumbCacheEntryName(const QByteArray& picture);
// Whether a file's name is one thumbCacheEntryName gives.
bool isThumbCacheEntryName(const QByteArray& name);

} // namespace qm
