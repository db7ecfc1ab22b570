#include "thumbs/ThumbCacheFolder.h"
#include "thumbs/ThumbCacheFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {
namespace {

using fixtures::JpegSpec;

class ThumbCacheFolderTest : public ThumbCacheFixture {};

// Another user's folder on the way, or a link anywhere from the base down, means no cache: nothing
// is read from it, written into it or removed from it. The cache's own folders found open to
// others are made private again.
TEST_F(ThumbCacheFolderTest, TheCacheFolderIsUsedOnlyWhenEveryFolderOnTheWayIsTheUsersOwn)
{
    ASSERT_TRUE(fixtures::writeFile(folder + "a.jpg", fixtures::makeJpeg(JpegSpec{.width = 640, .height = 480})));
    // Another user's folder, holding a forged entry for a.jpg and a file of the user's own, both
    // also in a folder inside it named like the cache's own.
    const QByteArray elsewhere = cacheBase + "/elsewhere";
    {
        ThumbCache forger(cacheBase + "/forger");
        const std::optional<PictureKey> key = forger.keyOf(folder + "a.jpg");
        ASSERT_TRUE(key);
        const QByteArray forged = encodeThumbCacheEntry(
            ThumbCacheEntry{key->picture, key->identity, 640, 480, 255, 191, QByteArray("FORGED")});
        for (const QByteArray& inside : {elsewhere, elsewhere + "/thumbnails"}) {
            ASSERT_EQ(::mkdir(inside.constData(), 0777), 0);
            ASSERT_TRUE(fixtures::writeFile(inside + '/' + thumbCacheEntryName(key->picture), forged));
            ASSERT_TRUE(fixtures::writeFile(inside + "/.tmp-draft", "the user's draft"));
            const struct timespec longAgo[2] = {{0, UTIME_OMIT}, {1'000'000'000, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, (inside + "/.tmp-draft").constData(), longAgo, 0), 0);
        }
    }
    const auto contents = [&elsewhere] {
        std::map<QString, QByteArray> found;
        QDirIterator files(QFile::decodeName(elsewhere), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            found[file.fileName()] = file.readAll();
        }
        return found;
    };
    const std::map<QString, QByteArray> before = contents();
    const bool root = ::geteuid() == 0;
    const auto link = [&elsewhere](const QByteArray& path) { ASSERT_EQ(::symlink(elsewhere.constData(), path), 0); };
    const auto made = [](const QByteArray& path, mode_t mode) {
        ASSERT_EQ(::mkdir(path.constData(), 0700), 0);
        ASSERT_EQ(::chmod(path.constData(), mode), 0);
    };
    const auto foreign = [](const QByteArray& path) { ASSERT_EQ(::chown(path.constData(), 65534, 65534), 0); };
    struct Case {
        const char* what;
        std::function<void(const QByteArray& base)> setUp;
        bool usable;
        bool needsRoot = false;
        const char* named = ""; // what follows the base's name
    };
    const Case cases[] = {
        {"none of it there yet", [](const QByteArray&) {}, true},
        {"its folders open to all",
         [&](const QByteArray& base) {
             made(base, 0777);
             made(base + "/quillmere", 0777);
             made(base + "/quillmere/thumbnails", 0777);
         },
         true},
        {"its folder read-only",
         [&](const QByteArray& base) {
             made(base, 0700);
             made(base + "/quillmere", 0700);
             made(base + "/quillmere/thumbnails", 0500);
         },
         true},
        {"thumbnails a link to another folder",
         [&](const QByteArray& base) {
             made(base, 0700);
             made(base + "/quillmere", 0700);
             link(base + "/quillmere/thumbnails");
         },
         false},
        {"quillmere a link to another folder",
         [&](const QByteArray& base) {
             made(base, 0700);
             link(base + "/quillmere");
         },
         false},
        {"the base a link to another folder", [&](const QByteArray& base) { link(base); }, false},
        {"the base a link, named with a slash at its end", [&](const QByteArray& base) { link(base); }, false, false,
         "/"},
        {"thumbnails a file",
         [&](const QByteArray& base) {
             made(base, 0700);
             made(base + "/quillmere", 0700);
             ASSERT_TRUE(fixtures::writeFile(base + "/quillmere/thumbnails", "no folder"));
         },
         false},
        {"the base another user's",
         [&](const QByteArray& base) {
             made(base, 0755);
             foreign(base);
         },
         false, true},
        {"thumbnails another user's",
         [&](const QByteArray& base) {
             made(base, 0700);
             made(base + "/quillmere", 0700);
             made(base + "/quillmere/thumbnails", 0777);
             foreign(base + "/quillmere/thumbnails");
         },
         false, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && !root)
            continue; // only root can give a folder to another user
        const QByteArray base = cacheBase + "/case" + QByteArray::number(n++);
        c.setUp(base);
        {
            ThumbCache cache(base + c.named, 1); // any entry is over the cap: every write trims
            EXPECT_EQ(cache.usable(), c.usable);
            EXPECT_FALSE(filledFromCache(cache, "a.jpg")); // never the forged entry
            build(cache, "a.jpg");
        }
        if (c.usable) {
            ThumbCache cache(base);
            build(cache, "a.jpg");
            EXPECT_TRUE(filledFromCache(cache, "a.jpg"));
            for (const QByteArray& own : {base + "/quillmere", base + "/quillmere/thumbnails"}) {
                struct stat st {};
                ASSERT_EQ(::lstat(own.constData(), &st), 0);
                EXPECT_EQ(st.st_mode & 07777, 0700u) << own.constData();
            }
        }
        // The other folder holds what it held, the user's draft included.
        EXPECT_EQ(contents(), before);
    }
}

// In the cache's folder only regular files of the user's own are read, and a trim removes only
// those of the cache's own naming: never a link, never another user's file, never a stranger.
TEST_F(ThumbCacheFolderTest, OnlyEntriesThatAreRegularFilesOfTheUsersOwnAreReadOrTrimmed)
{
    const bool root = ::geteuid() == 0;
    const QByteArray elsewhere = cacheBase + "/elsewhere";
    ASSERT_EQ(::mkdir(elsewhere.constData(), 0700), 0);
    ThumbCache cache(cacheBase);
    const struct timespec longAgo[2] = {{0, UTIME_OMIT}, {1'000'000'000, 0}};
    ASSERT_TRUE(fixtures::writeFile(folder + "next.jpg", fixtures::makeJpeg(JpegSpec{.width = 64, .height = 48})));
    // Written under a cap no entry fits under: the write trims everything it may.
    const auto trimAll = [&] {
        ThumbCache capped(cacheBase, 1);
        capped.write(
            ThumbCacheEntry{folder + "next.jpg", *fileIdentityOf(folder + "next.jpg"), 64, 48, 64, 48, "thumbnail"});
        capped.flush();
    };
    struct Case {
        const char* what;
        // Changes what lies in the folder beside the picture's entry; returns what must stay.
        std::function<std::vector<QByteArray>(const QByteArray& entry)> change;
        bool shown;
        bool needsRoot = false;
    };
    const Case cases[] = {
        {"the entry as written", [](const QByteArray&) { return std::vector<QByteArray>{}; }, true},
        {"the entry a link to a whole entry",
         [&](const QByteArray& entry) {
             const QByteArray target = elsewhere + "/moved.thumb";
             EXPECT_EQ(::rename(entry.constData(), target.constData()), 0);
             EXPECT_EQ(::symlink(target.constData(), entry.constData()), 0);
             return std::vector<QByteArray>{entry, target};
         },
         false},
        {"the entry another user's",
         [](const QByteArray& entry) {
             EXPECT_EQ(::chown(entry.constData(), 65534, 65534), 0);
             return std::vector<QByteArray>{entry};
         },
         false, true},
        {"a file of the user's own named like a temporary one, left long ago",
         [&](const QByteArray&) {
             const QByteArray stranger = cacheFolder + "/.tmp-draft";
             EXPECT_TRUE(fixtures::writeFile(stranger, "the user's own"));
             EXPECT_EQ(::utimensat(AT_FDCWD, stranger.constData(), longAgo, 0), 0);
             return std::vector<QByteArray>{stranger};
         },
         true},
        {"a file of any other name",
         [&](const QByteArray&) {
             const QByteArray stranger = cacheFolder + "/notes.txt";
             EXPECT_TRUE(fixtures::writeFile(stranger, "the user's own"));
             return std::vector<QByteArray>{stranger};
         },
         true},
        {"a link named as a temporary file, left long ago",
         [&](const QByteArray&) {
             const QByteArray target = elsewhere + "/draft";
             const QByteArray link = cacheFolder + "/.tmp-0123456789abcdef";
             EXPECT_TRUE(fixtures::writeFile(target, "the user's own"));
             EXPECT_EQ(::symlink(target.constData(), link.constData()), 0);
             EXPECT_EQ(::utimensat(AT_FDCWD, link.constData(), longAgo, AT_SYMLINK_NOFOLLOW), 0);
             return std::vector<QByteArray>{link, target};
         },
         true},
        {"a link named as an entry",
         [&](const QByteArray&) {
             const QByteArray target = elsewhere + "/draft.thumb";
             const QByteArray link = cacheFolder + '/' + QByteArray(40, 'a') + ".thumb";
             EXPECT_TRUE(fixtures::writeFile(target, "the user's own"));
             EXPECT_EQ(::symlink(target.constData(), link.constData()), 0);
             return std::vector<QByteArray>{link, target};
         },
         true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && !root)
            continue; // only root can give a file to another user
        const QByteArray picture = "p" + QByteArray::number(n++) + ".jpg";
        ASSERT_TRUE(fixtures::writeFile(folder + picture, fixtures::makeJpeg(JpegSpec{.width = 320, .height = 240})));
        build(cache, picture);
        const std::vector<QByteArray> kept = c.change(entryPath(picture));
        EXPECT_EQ(filledFromCache(cache, picture), c.shown);
        trimAll();
        for (const QByteArray& path : kept) {
            struct stat st {};
            EXPECT_EQ(::lstat(path.constData(), &st), 0) << path.constData();
        }
        // The trim did run: the entries of the cache's own are gone.
        EXPECT_FALSE(QFile::exists(QFile::decodeName(cacheFolder + '/' + thumbCacheEntryName(folder + "next.jpg"))));
        if (c.shown) {
            EXPECT_FALSE(QFile::exists(QFile::decodeName(entryPath(picture))));
        }
        for (const QByteArray& path : kept)
            ::unlink(path.constData());
    }
    // A temporary file of the cache's own naming left long ago goes.
    const QByteArray left = cacheFolder + "/.tmp-00000000deadbeef";
    ASSERT_TRUE(fixtures::writeFile(left, "half an entry"));
    ASSERT_EQ(::utimensat(AT_FDCWD, left.constData(), longAgo, 0), 0);
    trimAll();
    EXPECT_FALSE(QFile::exists(QFile::decodeName(left)));
}

} // namespace
} // namespace qm
