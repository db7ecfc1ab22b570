#include "fixtures/JpegFixtures.h"
#include "fixtures/TemporaryFolder.h"
#include "gui/WorkerWindowFixture.h"
#include "platform/PathText.h"
#include "platform/UserCacheFolder.h"
#include "thumbs/DisplayCache.h"
#include "thumbs/ThumbCacheEntry.h"
#include "thumbs/ThumbThread.h"

#include "QtChecks.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLayout>

#include <algorithm>
#include <map>

namespace qm {
namespace {

using fixtures::JpegSpec;

TEST_P(WorkerWindowTest, OneBadFileDoesNotStopTheOthers)
{
    const QByteArray good = fixtures::makeJpeg(JpegSpec{.width = 640, .height = 480, .colour = Qt::green});
    QByteArray damaged = good;
    damaged.insert(fixtures::scanDataOffset(good) + 10, QByteArray("\xFF\xC8\x00\x00", 4));
    writeJpeg("a.jpg", good);
    writeJpeg("b.jpg", damaged);
    writeJpeg("c.jpg", QByteArray("not a jpeg"));
    writeJpeg("d.jpg", good);
    openFolder(dir.path());
    EXPECT_TRUE(window->Running());
    QTRY_VERIFY(allFinished());
    const auto& list = window->ThumbList;
    EXPECT_NE(list[0]->ThumbStream, nullptr);
    EXPECT_EQ(list[1]->ThumbStream, nullptr);
    EXPECT_EQ(list[2]->ThumbStream, nullptr);
    ASSERT_NE(list[3]->ThumbStream, nullptr);
    EXPECT_EQ(list[3]->ThumbWidth.load(), 255);
    EXPECT_EQ(list[3]->ThumbHeight.load(), 191);
    QTRY_COMPARE(messages.messages.size(), 1); // only the file that cannot be loaded
    EXPECT_EQ(messages.messages[0],
              QStringLiteral("An error occured when dealing with: ") + dir.path() + QStringLiteral("/c.jpg"));
}

TEST_P(WorkerWindowTest, TheCellsFillInAsThumbnailsAreBuilt)
{
    for (int i = 0; i < 12; ++i)
        writeJpeg(QByteArray::number(i) + ".jpg",
                  fixtures::makeJpeg(JpegSpec{.width = 800, .height = 600, .colour = QColor(0, 160, 0)}));
    // Laid out but not shown: showing would paint through Qt's own painting threads, which the
    // thread checker cannot see into.
    window->layout()->activate();
    openFolder(dir.path());
    const QPoint centre = window->viewMain->cellRectAt(0).center() - QPoint(0, 10);
    // One pixel rendered on this thread: a whole grab would hand image work to Qt's own threads.
    auto shown = [&] {
        QImage pixel(1, 1, QImage::Format_RGB32);
        window->viewMain->viewport()->render(&pixel, QPoint(), QRegion(QRect(centre, QSize(1, 1))));
        return pixel.pixelColor(0, 0);
    };
    QTRY_VERIFY_WITH_TIMEOUT(shown().green() > 120 && shown().red() < 60, 10000);
    QTRY_VERIFY(allFinished());
    // Only the cells in view went through the display cache.
    EXPECT_GT(window->DisplayCache->entries().size(), 0u);
    EXPECT_LE(window->DisplayCache->entries().size(), 12u);
}

TEST_P(WorkerWindowTest, OpeningAnotherFolderStopsTheWorkerAndStartsANewOne)
{
    for (int i = 0; i < 20; ++i)
        writeJpeg(QByteArray::number(i) + ".jpg", fixtures::makeJpeg(JpegSpec{.width = 1600, .height = 1200}));
    openFolder(dir.path());
    openFolder(dir.path()); // at once, while the first worker is busy
    EXPECT_TRUE(window->Running());
    QTRY_VERIFY_WITH_TIMEOUT(allFinished(), 30000);
    window->Stop();
    EXPECT_FALSE(window->Running());
    for (const auto& record : window->ThumbList)
        EXPECT_NE(record->ThumbStream, nullptr);
}

// A small file whose decode takes long: a flat picture whose last refinement scan stands a few
// hundred times more, each one a pass over every block of the picture.
QByteArray slowToDecode()
{
    const QByteArray jpeg = fixtures::makeJpeg(JpegSpec{.width = 2048, .height = 2048, .progressive = true});
    const int last = jpeg.lastIndexOf(QByteArray("\xFF\xDA", 2));
    const int end = jpeg.lastIndexOf(QByteArray("\xFF\xD9", 2));
    return jpeg.left(end) + jpeg.mid(last, end - last).repeated(900) + jpeg.mid(end);
}

TEST_P(WorkerWindowTest, StopGivesUpARunningDecodeWithoutFailingTheRecord)
{
    writeJpeg("slow.jpg", slowToDecode());
    openFolder(dir.path());
    QTRY_COMPARE(threadPriority.lowered.load(), runningThreads()); // the run is under way
    window->Stop();
    EXPECT_FALSE(window->Running());
    EXPECT_FALSE(window->ThumbList[0]->HasThumb.load()); // abandoned, not failed: built by a later run
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_P(WorkerWindowTest, ClosingTheWindowDuringALongDecodeEndsCleanly)
{
    writeJpeg("slow.jpg", slowToDecode());
    writeJpeg("zz.jpg", QByteArray("broken"));
    openFolder(dir.path());
    QTRY_COMPARE(threadPriority.lowered.load(), runningThreads());
    window.reset(); // the worker is stopped before anything it uses is freed
    // One thread never reaches the broken file; a pool's second thread may, and then its box is
    // shown and answered while the window stops the run.
    EXPECT_LE(messages.messages.size(), GetParam() == 1 ? 0 : 1);
}

// A folder seen before fills in from the thumbnail cache: the same records, the same cells. Pictures
// whose size the probe cannot find take the size found before them, here a large picture's, whether
// that picture was built or filled from its entry.
TEST_P(WorkerWindowTest, AFolderOpenedAgainFillsInFromTheCacheAsBuilt)
{
    qunsetenv("QUILLMERE_THUMB_CACHE"); // on, in the test's own cache folder
    const JpegSpec specs[] = {{.width = 1600, .height = 1200, .colour = Qt::darkGreen},
                              {.width = 1200, .height = 1600, .orientation = 6},
                              {.width = 900, .height = 700, .progressive = true},
                              {.width = 640, .height = 480, .kind = JpegSpec::Kind::Grey},
                              {.width = 4000, .height = 3000, .colour = Qt::darkRed}};
    int n = 0;
    for (const JpegSpec& spec : specs)
        writeJpeg(QByteArray::number(n++) + ".jpg", fixtures::makeJpeg(spec));
    // Copies of a photo with stray bytes after its start marker: the decoder skips them, the probe
    // finds no frame. No entry is kept for them: they are built again at every visit.
    QByteArray stray = fixtures::makeJpeg(JpegSpec{.width = 1600, .height = 1200, .pixel = [](int x, int y) {
                                                       return QColor(x * 7 % 256, y * 5 % 256, (x ^ y) % 256);
                                                   }});
    stray.insert(2, QByteArray(4, '\0'));
    writeJpeg(QByteArray::number(n) + "s.jpg", stray);
    writeJpeg(QByteArray::number(n + 1) + "s.jpg", stray);
    const QByteArray cacheFolder = userCacheBase() + '/' + programCacheFolderName() + "/thumbnails";
    const auto canonicalPath = [this](const QByteArray& stem) {
        return pathBytes(
            QFileInfo(dir.path() + QStringLiteral("/") + QString::fromUtf8(stem) + ".jpg").canonicalFilePath());
    };
    std::vector<QByteArray> built[2];
    std::vector<int> widths;
    QImage painted[2];
    for (int visit = 0; visit < 2; ++visit) {
        window = std::make_unique<TfrmMain>(AppServices{messages, picker, screen, clock, shell, threadPriority,
                                                        printerService, systemInfo, automation});
        window->show();
        openFolder(dir.path());
        QTRY_VERIFY(allFinished());
        window->Stop(); // the run's last entries are handed to the cache's writer
        for (const auto& record : window->ThumbList) {
            built[visit].push_back(record->ThumbStream ? *record->ThumbStream : QByteArray());
            widths.push_back(visit == 0 ? record->ThumbWidth.load() : 0);
        }
        painted[visit] = window->viewMain->grab().toImage();
        window.reset(); // the cache writes what it still holds before it goes
        // Each entry is marked used long ago; one read again is marked used now.
        for (int i = 0; i < n && visit == 0; ++i) {
            QFile entry(pathText(cacheFolder + '/' + thumbCacheEntryName(canonicalPath(QByteArray::number(i)))));
            ASSERT_TRUE(entry.open(QIODevice::ReadWrite)) << i;
            ASSERT_TRUE(
                entry.setFileTime(QDateTime::fromSecsSinceEpoch(1'000'000'000), QFileDevice::FileModificationTime))
                << i;
        }
    }
    qputenv("QUILLMERE_THUMB_CACHE", "0");
    ASSERT_EQ(built[0].size(), size_t(n + 2));
    // Built on the large picture's size, the copies are scaled down on decoding below the box.
    EXPECT_EQ(widths[n - 1], 255);
    EXPECT_EQ(widths[n], 200);
    EXPECT_EQ(widths[n + 1], 200);
    EXPECT_EQ(built[0], built[1]);
    EXPECT_EQ(painted[0], painted[1]);
    for (int i = 0; i < n; ++i) {
        const QFileInfo entry(pathText(cacheFolder + '/' + thumbCacheEntryName(canonicalPath(QByteArray::number(i)))));
        ASSERT_TRUE(entry.exists()) << i;
        // The second visit took it from the cache.
        EXPECT_GT(entry.lastModified().toSecsSinceEpoch(), 1'000'000'000) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Threads, WorkerWindowTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 1 ? std::string("OneThread") : std::string("TwoThreads");
                         });

// The same folder's stored thumbnails, byte for byte, whatever the number of threads building them;
// also for files whose size the probe cannot find, which take the size found before them.
TEST_F(MainWindowFixture, TheStoredThumbnailsAreTheSameOnOneTwoAndEightThreads)
{
    const QByteArray folder = pathBytes(dir.path());
    const JpegSpec specs[] = {
        {.width = 1600, .height = 1200, .colour = Qt::darkGreen},
        {.width = 1200, .height = 1600, .orientation = 6},
        {.width = 900, .height = 700, .progressive = true},
        {.width = 640, .height = 480, .kind = JpegSpec::Kind::Grey},
        {.width = 800, .height = 1000, .kind = JpegSpec::Kind::Cmyk},
        {.width = 300, .height = 200, .orientation = 3},
        {.width = 2000, .height = 300},
        {.width = 100, .height = 100},
        {.width = 4000, .height = 3000, .colour = Qt::darkRed},
        {.width = 510, .height = 509},
        {.width = 1024, .height = 768, .colour = Qt::blue},
        {.width = 3000, .height = 4000},
    };
    // After every third photo a copy of a 1600 x 1200 photo with stray bytes after its start
    // marker: the decoder skips them, the probe finds no frame.
    QByteArray stray = fixtures::makeJpeg(JpegSpec{.width = 1600, .height = 1200, .pixel = [](int x, int y) {
                                                       return QColor(x * 7 % 256, y * 5 % 256, (x ^ y) % 256);
                                                   }});
    stray.insert(2, QByteArray(4, '\0'));
    int n = 0;
    for (const JpegSpec& spec : specs) {
        const QByteArray name = folder + '/' + QByteArray::number(n).rightJustified(2, '0');
        ASSERT_TRUE(fixtures::writeFile(name + ".jpg", fixtures::makeJpeg(spec)));
        if (++n % 3 == 0) {
            ASSERT_TRUE(fixtures::writeFile(name + "s.jpg", stray));
        }
    }
    const size_t files = std::size(specs) + std::size(specs) / 3;
    std::map<int, std::vector<QByteArray>> thumbnails;
    for (const int threads : {1, 2, 8}) {
        qputenv("QUILLMERE_THUMB_THREADS", QByteArray::number(threads));
        window = std::make_unique<TfrmMain>(AppServices{messages, picker, screen, clock, shell, threadPriority,
                                                        printerService, systemInfo, automation});
        openFolder(dir.path());
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(window->ThumbList.begin(), window->ThumbList.end(),
                                             [](const auto& record) { return record->HasThumb.load(); }),
                                 30000);
        for (const auto& record : window->ThumbList) {
            ASSERT_NE(record->ThumbStream, nullptr) << record->FileName.constData();
            thumbnails[threads].push_back(*record->ThumbStream);
        }
        window.reset();
    }
    qunsetenv("QUILLMERE_THUMB_THREADS");
    ASSERT_EQ(thumbnails[1].size(), files);
    // The stray copies differ among themselves (each took the size before it), so the check can fail.
    EXPECT_NE(thumbnails[1][3], thumbnails[1][7]);
    EXPECT_EQ(thumbnails[1], thumbnails[2]);
    EXPECT_EQ(thumbnails[1], thumbnails[8]);
}

} // namespace
} // namespace qm
