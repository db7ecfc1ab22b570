// Where the user's thumbnail cache lies on Linux.
#include "thumbs/ThumbCache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(UserThumbCacheLinuxTest, TheUsersCacheLiesUnderXdgCacheHome)
{
    // The override is cleared only around the forUser() call and set again right after it, so the
    // cache is built with no override in effect.
    qunsetenv("QUILLMERE_THUMB_CACHE");
    const std::unique_ptr<ThumbCache> cache = ThumbCache::forUser();
    qputenv("QUILLMERE_THUMB_CACHE", "0");
    ASSERT_NE(cache, nullptr);
    // canonicalFilePath() is empty when the folder does not exist, so the expected path holds only
    // once forUser() has made it.
    const QString expected =
        QFileInfo(QFile::decodeName(qgetenv("XDG_CACHE_HOME")) + QStringLiteral("/quillmere/thumbnails"))
            .canonicalFilePath();
    EXPECT_EQ(cache->folder(), QFile::encodeName(expected));
}

} // namespace
} // namespace qm
