#include "thumbs/ThumbCache.h"
#include "fixtures/JpegFixtures.h"
#include "thumbs/StoredThumbBuilder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <thread>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace qm {
namespace {

using fixtures::JpegSpec;

// Root reads any file whatever its permissions: while this lives, the calling thread does not, so a
// picture made unreadable is unreadable to it too.
class ReadingAsPermitted {
public:
    ReadingAsPermitted() { set(false); }
    ~ReadingAsPermitted() { set(true); }
    ReadingAsPermitted(const ReadingAsPermitted&) = delete;
    ReadingAsPermitted& operator=(const ReadingAsPermitted&) = delete;

private:
    static void set(bool overriding)
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2]{};
        ASSERT_EQ(::syscall(SYS_capget, &header, data), 0);
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
            const std::uint32_t bit = 1u << (capability % 32);
            auto& word = data[capability / 32];
            word.effective = overriding ? word.effective | (word.permitted & bit) : word.effective & ~bit;
        }
        ASSERT_EQ(::syscall(SYS_capset, &header, data), 0);
    }
};

class ThumbCacheTest : public ::testing::Test {
protected:
    ThumbCacheTest()
        : folder(QFile::encodeName(pictures.path()) + '/'), cacheBase(QFile::encodeName(cacheRoot.path())),
          cacheFolder(cacheBase + "/quillmere/thumbnails")
    {
    }

    // A run's builder with the cache; each call is a new builder, as each run of the program is.
    TThumbData& build(ThumbCache& cache, const QByteArray& name)
    {
        JpegCodec codec;
        StoredThumbBuilder builder(
            codec, folder, 255, 255, [](const QString&) {}, &cache);
        records.push_back(std::make_unique<TThumbData>());
        records.back()->FileName = name;
        builder.BuildStoredThumb(*records.back());
        cache.flush();
        return *records.back();
    }
    bool filledFromCache(ThumbCache& cache, const QByteArray& name, QByteArray* stream = nullptr)
    {
        JpegCodec codec;
        StoredThumbBuilder builder(
            codec, folder, 255, 255, [](const QString&) {}, &cache);
        TThumbData record;
        record.FileName = name;
        const bool filled = builder.fillFromCache(record);
        EXPECT_EQ(filled, record.HasThumb.load());
        if (filled && stream)
            *stream = *record.ThumbStream;
        return filled;
    }
    QByteArray entryPath(const QByteArray& name) const
    {
        char* real = ::realpath((folder + name).constData(), nullptr);
        const QByteArray path = cacheFolder + '/' + thumbCacheEntryName(QByteArray(real));
        std::free(real);
        return path;
    }

    QTemporaryDir pictures, cacheRoot;
    QByteArray folder, cacheBase, cacheFolder;
    std::vector<std::unique_ptr<TThumbData>> records;
};

TEST_F(ThumbCacheTest, AnEntryGivesBackTheBuildersVeryBytesAndIsPrivate)
{
    ASSERT_TRUE(fixtures::writeFile(folder + "a.jpg", fixtures::makeJpeg(JpegSpec{.width = 1600, .height = 1200})));
    ThumbCache cache(cacheBase);
    ASSERT_TRUE(cache.usable());
    const TThumbData& built = build(cache, "a.jpg");
    ASSERT_NE(built.ThumbStream, nullptr);
    QByteArray kept;
    ASSERT_TRUE(filledFromCache(cache, "a.jpg", &kept));
    EXPECT_EQ(kept, *built.ThumbStream);
    struct stat st {};
    ASSERT_EQ(::stat(cacheFolder.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(entryPath("a.jpg").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Whatever makes an entry untrustworthy leaves the record to the builder; an entry is never shown.
TEST_F(ThumbCacheTest, AChangedPictureOrADamagedEntryIsBuiltAgain)
{
    const QByteArray photo = fixtures::makeJpeg(JpegSpec{.width = 1600, .height = 1200, .colour = Qt::darkCyan});
    QByteArray stray = photo;
    stray.insert(2, QByteArray(4, '\0')); // the probe finds no frame: the size is carried over
    struct Case {
        const char* what;
        QByteArray bytes;
        std::function<void(const QByteArray& picture, const QByteArray& entry)> change;
        bool kept;
    };
    const Case cases[] = {
        {"nothing changed", photo, [](const QByteArray&, const QByteArray&) {}, true},
        {"a new modification time, the same size", photo,
         [](const QByteArray& picture, const QByteArray&) {
             const struct timespec times[2] = {{0, UTIME_OMIT}, {1'000'000'000, 5}};
             ASSERT_EQ(::utimensat(AT_FDCWD, picture.constData(), times, 0), 0);
         },
         false},
        {"a new size, the same time", photo,
         [](const QByteArray& picture, const QByteArray&) {
             struct stat st {};
             ASSERT_EQ(::stat(picture.constData(), &st), 0);
             QFile file(QFile::decodeName(picture));
             ASSERT_TRUE(file.open(QIODevice::Append));
             file.write("tail");
             file.close();
             const struct timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
             ASSERT_EQ(::utimensat(AT_FDCWD, picture.constData(), times, 0), 0);
         },
         false},
        {"replaced by a rename", photo,
         [&photo](const QByteArray& picture, const QByteArray&) {
             struct stat st {};
             ASSERT_EQ(::stat(picture.constData(), &st), 0);
             ASSERT_TRUE(fixtures::writeFile(picture + ".new", photo));
             const struct timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
             ASSERT_EQ(::utimensat(AT_FDCWD, (picture + ".new").constData(), times, 0), 0);
             ASSERT_EQ(::rename((picture + ".new").constData(), picture.constData()), 0);
         },
         false},
        {"the entry truncated", photo,
         [](const QByteArray&, const QByteArray& entry) {
             struct stat st {};
             ASSERT_EQ(::stat(entry.constData(), &st), 0);
             ASSERT_EQ(::truncate(entry.constData(), st.st_size - 7), 0);
         },
         false},
        {"a byte of the entry flipped", photo,
         [](const QByteArray&, const QByteArray& entry) {
             QFile file(QFile::decodeName(entry));
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             QByteArray bytes = file.readAll();
             bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x10);
             file.seek(0);
             file.write(bytes);
         },
         false},
        {"a picture the probe cannot size", stray, [](const QByteArray&, const QByteArray&) {}, false},
        {"the picture made unreadable", photo,
         [](const QByteArray& picture, const QByteArray&) { ASSERT_EQ(::chmod(picture.constData(), 0), 0); }, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray name = "p" + QByteArray::number(n++) + ".jpg";
        ASSERT_TRUE(fixtures::writeFile(folder + name, c.bytes));
        ThumbCache cache(cacheBase);
        ASSERT_NE(build(cache, name).ThumbStream, nullptr);
        c.change(folder + name, entryPath(name));
        const ReadingAsPermitted permissions;
        EXPECT_EQ(filledFromCache(cache, name), c.kept);
    }
}

TEST_F(ThumbCacheTest, TheCapTakesEntriesOfGonePicturesFirstThenTheLeastRecentlyUsed)
{
    ThumbCache writer(cacheBase);
    for (const char* name : {"old.jpg", "used.jpg", "gone.jpg", "new.jpg"}) {
        ASSERT_TRUE(fixtures::writeFile(folder + name, fixtures::makeJpeg(JpegSpec{.width = 300, .height = 200})));
        build(writer, name);
    }
    struct stat st {};
    ASSERT_EQ(::stat(entryPath("old.jpg").constData(), &st), 0);
    const qint64 entryBytes = st.st_size;
    // Last used: old long ago, used an hour ago, new now; gone's picture is deleted.
    const QByteArray gone = entryPath("gone.jpg");
    for (const auto& [name, age] :
         {std::pair{"old.jpg", 86400}, std::pair{"used.jpg", 3600}, std::pair{"gone.jpg", 0}}) {
        const struct timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - age, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, entryPath(name).constData(), times, 0), 0);
    }
    ASSERT_EQ(::unlink((folder + "gone.jpg").constData()), 0);
    // Room for about three entries: the fifth entry makes two go.
    ThumbCache capped(cacheBase, 3 * entryBytes + entryBytes / 2);
    ASSERT_TRUE(fixtures::writeFile(folder + "fifth.jpg", fixtures::makeJpeg(JpegSpec{.width = 300, .height = 200})));
    build(capped, "fifth.jpg");
    EXPECT_FALSE(QFile::exists(QFile::decodeName(gone)));
    EXPECT_FALSE(QFile::exists(QFile::decodeName(entryPath("old.jpg"))));
    EXPECT_TRUE(QFile::exists(QFile::decodeName(entryPath("used.jpg"))));
    EXPECT_TRUE(QFile::exists(QFile::decodeName(entryPath("new.jpg"))));
    EXPECT_TRUE(QFile::exists(QFile::decodeName(entryPath("fifth.jpg"))));
}

// Two programs sharing the folder write the same entry at once: a reader sees a whole one.
TEST_F(ThumbCacheTest, TwoCachesWritingTheSameEntryAtOnceLeaveAWholeOne)
{
    ASSERT_TRUE(fixtures::writeFile(folder + "a.jpg", fixtures::makeJpeg(JpegSpec{.width = 640, .height = 480})));
    ThumbCache reference(cacheBase);
    const QByteArray stream = *build(reference, "a.jpg").ThumbStream;
    const std::optional<PictureKey> key = reference.keyOf(folder + "a.jpg");
    ASSERT_TRUE(key);
    const ThumbCacheEntry entry{key->picture, key->identity, 640, 480, 255, 191, stream};
    std::vector<std::thread> writers;
    for (int w = 0; w < 2; ++w)
        writers.emplace_back([&] {
            ThumbCache cache(cacheBase);
            for (int i = 0; i < 200; ++i) {
                cache.write(entry);
                if (i % 16 == 0)
                    cache.flush();
            }
            cache.flush();
        });
    for (int i = 0; i < 200; ++i) {
        const std::optional<ThumbCacheEntry> read = reference.read(*key);
        ASSERT_TRUE(read) << i;
        ASSERT_EQ(read->stream, stream);
    }
    for (std::thread& writer : writers)
        writer.join();
    EXPECT_EQ(QDir(QFile::decodeName(cacheFolder)).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(ThumbCacheTest, AFolderThatCannotBeMadeMeansNoCacheAndPicturesInsideItAreNeverCached)
{
    ThumbCache cache(cacheBase);
    ASSERT_TRUE(fixtures::writeFile(cacheFolder + "/inside.jpg", fixtures::makeJpeg(JpegSpec{})));
    EXPECT_FALSE(cache.keyOf(cacheFolder + "/inside.jpg"));
    EXPECT_FALSE(ThumbCache(cacheFolder + "/inside.jpg").usable()); // under a file: cannot be made
    EXPECT_FALSE(ThumbCache("relative/base").usable());
}

// Another user's folder on the way, or a link anywhere from the base down, means no cache: nothing
// is read from it, written into it or removed from it. The cache's own folders found open to
// others are made private again.
TEST_F(ThumbCacheTest, TheCacheFolderIsUsedOnlyWhenEveryFolderOnTheWayIsTheUsersOwn)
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
TEST_F(ThumbCacheTest, OnlyEntriesThatAreRegularFilesOfTheUsersOwnAreReadOrTrimmed)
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
