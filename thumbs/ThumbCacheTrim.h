#pragma once
// Keeps the thumbnail cache's folder under its cap: entries of pictures that are gone leave first,
// then the least recently used, and temporary files a program left behind go too. Only files of the
// cache's own naming are counted or removed; anything else in the folder is left as it is.
#include "thumbs/ThumbCacheFolder.h"

#include <functional>
#include <optional>

namespace qm {

// The bytes the folder's entries take once trimmed; none when stop said so first. stop is asked
// before every file it looks at, reads or removes, so a trim never holds up the program's end.
std::optional<qint64> trimThumbCache(const ThumbCacheFolder& folder, qint64 capBytes,
                                     const std::function<bool()>& stop);

} // namespace qm
