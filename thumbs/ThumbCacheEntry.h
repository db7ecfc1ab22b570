#pragma once
// One entry of the thumbnail cache as it lies on disk: the picture it was built from (its canonical
// path and the identity of its file then), the stored thumbnail's size and bytes, and a checksum
// over all of it, so a torn or damaged entry is never taken for a thumbnail.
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
    int width = 0, height = 0;
    QByteArray stream; // the stored thumbnail's JPEG bytes, exactly as built
};

QByteArray encodeThumbCacheEntry(const ThumbCacheEntry& entry);
// None when the bytes are not a whole entry: wrong mark, lengths past the end, a checksum that
// does not match.
std::optional<ThumbCacheEntry> decodeThumbCacheEntry(const QByteArray& bytes);

// The name of a picture's entry file in the cache folder.
QByteArray thumbCacheEntryName(const QByteArray& picture);

} // namespace qm
