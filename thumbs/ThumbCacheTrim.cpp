/*
 * Lists the folder, removes stale temporary files and adds up the entry sizes. Only when the total
 * passes the cap does it read each entry to see whether its picture is gone or changed. It then
 * sorts the entries and removes them in that order until the total is at most 90% of the cap.
 */
#include "thumbs/ThumbCacheTrim.h"

#include "thumbs/ThumbCacheEntry.h"

#include <algorithm>
#include <vector>

namespace qm {

namespace {

// A trim takes the folder down to this part of the cap, so it does not run at every write.
constexpr double TrimTo = 0.9;
// A temporary file this old was left by a program that ended while writing it.
constexpr time_t StaleTemporarySeconds = 3600;

struct Found {
    ThumbCacheFolder::File file;
    bool pictureGone = false;
};

// Gone pictures sort first, then earlier modification times, which reads refresh through markUsed.
bool usedBefore(const Found& a, const Found& b)
{
    if (a.pictureGone != b.pictureGone)
        return a.pictureGone;
    const struct timespec& x = a.file.modified;
    const struct timespec& y = b.file.modified;
    return x.tv_sec != y.tv_sec ? x.tv_sec < y.tv_sec : x.tv_nsec < y.tv_nsec;
}

} // namespace

std::optional<qint64> trimThumbCache(const ThumbCacheFolder& folder, qint64 capBytes, const std::function<bool()>& stop)
{
    std::optional<std::vector<ThumbCacheFolder::File>> files = folder.files(stop);
    if (!files)
        return std::nullopt;
    std::vector<Found> entries;
    qint64 total = 0;
    const time_t now = ::time(nullptr);
    for (ThumbCacheFolder::File& file : *files) {
        // For example, a temporary file last modified over an hour ago goes. Temporary files are
        // never counted in the total.
        if (ThumbCacheFolder::isTemporaryName(file.name) && now - file.modified.tv_sec > StaleTemporarySeconds) {
            folder.remove(file.name);
        } else if (isThumbCacheEntryName(file.name)) {
            total += file.bytes;
            entries.push_back(Found{std::move(file)});
        }
    }
    if (total <= capBytes)
        return total;
    for (Found& found : entries) {
        if (stop())
            return std::nullopt;
        const std::optional<QByteArray> bytes = folder.read(found.file.name, MaxThumbCacheEntryBytes);
        const std::optional<ThumbCacheEntry> entry = bytes ? decodeThumbCacheEntry(*bytes) : std::nullopt;
        // An unreadable or damaged entry counts as gone too.
        found.pictureGone = !entry || fileIdentityOf(entry->picture) != entry->identity;
    }
    std::sort(entries.begin(), entries.end(), usedBefore);
    // With the 256 MiB default cap, the goal is about 230.4 MiB.
    const auto goal = static_cast<qint64>(static_cast<double>(capBytes) * TrimTo);
    for (const Found& found : entries) {
        if (total <= goal)
            break;
        if (stop())
            return std::nullopt;
        // A failed removal leaves the total as it was, and the loop goes on to the next entry.
        if (folder.remove(found.file.name))
            total -= found.file.bytes;
    }
    return total;
}

} // namespace qm
