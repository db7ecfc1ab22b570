#include "app/DisplayCacheLimit.h"

#include <cmath>
#include <cstdint>

namespace qm {

int displayCacheLimitFor(QSize screen)
{
    // The product wraps as a 32-bit integer would; no screen comes near that.
    const auto bytes = static_cast<std::int32_t>(static_cast<std::uint32_t>(screen.width()) *
                                                 static_cast<std::uint32_t>(screen.height()) * 3u);
    return static_cast<int>(std::nearbyint(bytes * 1.5));
}

} // namespace qm
