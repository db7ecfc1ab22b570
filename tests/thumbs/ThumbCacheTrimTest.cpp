#include "thumbs/ThumbCacheTrim.h"
#include "thumbs/ThumbCacheEntry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qm {
namespace {

constexpr int Entries = 10;
constexpr qint64 EntryBytes = 1000;

// A cache folder of entries whose pictures are gone, over a cap that holds half of them.
struct Folder {
    Folder() : folder(QFile::encodeName(base.path()))
    {
        for (int i = 0; i < Entries; ++i)
            EXPECT_TRUE(
                folder.write(thumbCacheEntryName("/gone/" + QByteArray::number(i)), QByteArray(EntryBytes, 'x')));
    }
    qsizetype left() const { return QDir(QFile::decodeName(folder.path())).entryList(QDir::Files).size(); }

    QTemporaryDir base;
    ThumbCacheFolder folder;
};

// Stopped at any point, a trim returns at once: it asks nothing more and removes nothing more.
TEST(ThumbCacheTrimTest, AStopEndsATrimBeforeTheNextFileWhereverItIs)
{
    const qint64 cap = Entries / 2 * EntryBytes;
    int asks = 0;
    std::optional<qint64> left;
    {
        Folder whole;
        ASSERT_TRUE(whole.folder.isOpen());
        left = trimThumbCache(whole.folder, cap, [&asks] {
            ++asks;
            return false;
        });
        ASSERT_TRUE(left);
        EXPECT_LE(*left, cap * 9 / 10);
        EXPECT_EQ(whole.left(), *left / EntryBytes);
    }
    // Listing, reading and removing each ask before every file.
    EXPECT_GE(asks, 2 * Entries + (Entries - *left / EntryBytes));
    for (int stopAt = 1; stopAt <= asks; ++stopAt) {
        SCOPED_TRACE(stopAt);
        Folder stopped;
        int asked = 0;
        EXPECT_FALSE(trimThumbCache(stopped.folder, cap, [&] { return ++asked >= stopAt; }));
        EXPECT_EQ(asked, stopAt);
        EXPECT_GT(stopped.left(), *left / EntryBytes); // never trimmed as far as a whole trim
    }
}

} // namespace
} // namespace qm
