#include "thumbs/ThumbCache.h"
#include "thumbs/ThumbCacheFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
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

class ThumbCacheTest : public ThumbCacheFixture {};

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

} // namespace
} // namespace qm
