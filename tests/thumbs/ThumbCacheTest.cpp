/*
 * Tests the thumbnail cache end to end through the fixture's builder. The tests cover five things:
 * an entry gives back the builder's own bytes; any change to the picture or damage to the entry
 * sends the record back to the builder; a size cap removes entries of deleted pictures before the
 * least recently used; two writers of one entry leave a single whole file; and a base that cannot
 * be made gives no cache. Each test writes JPEGs into the fixture's picture folder, builds them
 * through a ThumbCache, then asks a fresh builder whether it can fill the record from the cache.
 * Modification times are set by hand, so that only the change under test differs.
 */
#include "thumbs/ThumbCache.h"
#include "platform/PathText.h"
#include "thumbs/ThumbCacheFixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace qm {
namespace {

using fixtures::JpegSpec;

// Sets a file's modification time, to the millisecond.
void setModified(const QByteArray& path, const QDateTime& time)
{
    // QFile::setFileTime works only on an open file; opening for appending keeps the bytes as they
    // are.
    QFile file(pathText(path));
    ASSERT_TRUE(file.open(QIODevice::Append));
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
}

class ThumbCacheTest : public ThumbCacheFixture {};

TEST_F(ThumbCacheTest, AnEntryGivesBackTheBuildersVeryBytes)
{
    ASSERT_TRUE(fixtures::writeFile(folder + "a.jpg", fixtures::makeJpeg(JpegSpec{.width = 1600, .height = 1200})));
    ThumbCache cache(cacheBase);
    ASSERT_TRUE(cache.usable());
    const TThumbData& built = build(cache, "a.jpg");
    ASSERT_NE(built.ThumbStream, nullptr);
    QByteArray kept;
    ASSERT_TRUE(filledFromCache(cache, "a.jpg", &kept));
    EXPECT_EQ(kept, *built.ThumbStream);
}

// Whatever makes an entry untrustworthy leaves the record to the builder; an entry is never shown.
TEST_F(ThumbCacheTest, AChangedPictureOrADamagedEntryIsBuiltAgain)
{
    // Every picture is made at this time, so a change can keep it exactly.
    static const QDateTime Made = QDateTime::fromSecsSinceEpoch(1'500'000'000, Qt::UTC);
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
             // The new time, 1'000'000'000.005 s, differs from Made in both seconds and
             // milliseconds, and the bytes are untouched, so only the time can reject the entry.
             setModified(picture, QDateTime::fromMSecsSinceEpoch(1'000'000'000'005, Qt::UTC));
         },
         false},
        {"a new size, the same time", photo,
         [](const QByteArray& picture, const QByteArray&) {
             QFile file(pathText(picture));
             ASSERT_TRUE(file.open(QIODevice::Append));
             file.write("tail");
             file.close();
             // Appending moved the modification time; putting Made back leaves the size as the
             // only difference.
             setModified(picture, Made);
         },
         false},
        {"replaced by a rename", photo,
         [&photo](const QByteArray& picture, const QByteArray&) {
             QSaveFile file(pathText(picture)); // written beside it and renamed over it
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(photo);
             ASSERT_TRUE(file.commit());
             // The same bytes and the same time, so the only change is that a different file now
             // stands at the path.
             setModified(picture, Made);
         },
         false},
        {"the entry truncated", photo,
         [](const QByteArray&, const QByteArray& entry) {
             const QString name = pathText(entry);
             // Seven bytes are cut from the end, so a reader cannot get a whole entry.
             ASSERT_TRUE(QFile::resize(name, QFileInfo(name).size() - 7));
         },
         false},
        {"a byte of the entry flipped", photo,
         [](const QByteArray&, const QByteArray& entry) {
             QFile file(pathText(entry));
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             QByteArray bytes = file.readAll();
             // Only bit 0x10 of the middle byte changes and the length stays the same, so only a
             // check of the content can catch it.
             bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x10);
             file.seek(0);
             file.write(bytes);
         },
         false},
        {"a picture the probe cannot size", stray, [](const QByteArray&, const QByteArray&) {}, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A name of its own per case keeps each case's entry apart from the others in the shared
        // cache folder.
        const QByteArray name = "p" + QByteArray::number(n++) + ".jpg";
        ASSERT_TRUE(fixtures::writeFile(folder + name, c.bytes));
        // Set before the build, so the entry records Made, and a case that writes Made again
        // changes nothing but what it means to.
        setModified(folder + name, Made);
        ThumbCache cache(cacheBase);
        ASSERT_NE(build(cache, name).ThumbStream, nullptr);
        c.change(folder + name, entryPath(name));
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
    // Every picture here comes from the same spec, so one entry's size stands for each when the
    // cap is sized.
    const qint64 entryBytes = QFileInfo(pathText(entryPath("old.jpg"))).size();
    ASSERT_GT(entryBytes, 0);
    // Last used: old long ago, used an hour ago, new now; gone's picture is deleted.
    const QByteArray gone = entryPath("gone.jpg");
    for (const auto& [name, age] :
         {std::pair{"old.jpg", 86400}, std::pair{"used.jpg", 3600}, std::pair{"gone.jpg", 0}}) {
        // gone's entry is the most recent, so it can only go first because its picture is missing,
        // not because of its age.
        setModified(entryPath(name), QDateTime::currentDateTimeUtc().addSecs(-age));
    }
    ASSERT_TRUE(QFile::remove(pathText(folder + "gone.jpg")));
    // Room for about three entries: the fifth entry makes two go.
    ThumbCache capped(cacheBase, 3 * entryBytes + entryBytes / 2);
    ASSERT_TRUE(fixtures::writeFile(folder + "fifth.jpg", fixtures::makeJpeg(JpegSpec{.width = 300, .height = 200})));
    // After this build five entries lie in the folder against a cap of 3.5 entries, so two must
    // go: gone for its missing picture, then old as the least recently used.
    build(capped, "fifth.jpg");
    EXPECT_FALSE(QFile::exists(pathText(gone)));
    EXPECT_FALSE(QFile::exists(pathText(entryPath("old.jpg"))));
    EXPECT_TRUE(QFile::exists(pathText(entryPath("used.jpg"))));
    EXPECT_TRUE(QFile::exists(pathText(entryPath("new.jpg"))));
    EXPECT_TRUE(QFile::exists(pathText(entryPath("fifth.jpg"))));
}

// Two programs sharing the folder write the same entry at once: a reader sees a whole one.
TEST_F(ThumbCacheTest, TwoCachesWritingTheSameEntryAtOnceLeaveAWholeOne)
{
    ASSERT_TRUE(fixtures::writeFile(folder + "a.jpg", fixtures::makeJpeg(JpegSpec{.width = 640, .height = 480})));
    ThumbCache reference(cacheBase);
    const QByteArray stream = *build(reference, "a.jpg").ThumbStream;
    const std::optional<PictureKey> key = reference.keyOf(folder + "a.jpg");
    ASSERT_TRUE(key);
    // 640 x 480 fitted into 255 x 255 gives 255 x 191, since 480 x 255 / 640 = 191.25.
    const ThumbCacheEntry entry{key->picture, key->identity, 640, 480, 255, 191, stream};
    std::vector<std::thread> writers;
    for (int w = 0; w < 2; ++w)
        writers.emplace_back([&] {
            ThumbCache cache(cacheBase);
            for (int i = 0; i < 200; ++i) {
                cache.write(entry);
                // Flushing partway through the loop lands writes on disk while the reader below is
                // still reading, so they overlap.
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
    // Hidden files are counted as well, so a temporary file left by either writer would show up
    // here.
    EXPECT_EQ(QDir(pathText(cacheFolder)).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(ThumbCacheTest, AFolderThatCannotBeMadeMeansNoCacheAndPicturesInsideItAreNeverCached)
{
    ThumbCache cache(cacheBase);
    ASSERT_TRUE(fixtures::writeFile(cacheFolder + "/inside.jpg", fixtures::makeJpeg(JpegSpec{})));
    // A picture lying inside the cache's own folder gets no key, so it is never cached.
    EXPECT_FALSE(cache.keyOf(cacheFolder + "/inside.jpg"));
    EXPECT_FALSE(ThumbCache(cacheFolder + "/inside.jpg").usable()); // under a file: cannot be made
    EXPECT_FALSE(ThumbCache("relative/base").usable());
}

} // namespace
} // namespace qm
