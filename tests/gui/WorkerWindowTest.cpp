#include "fixtures/JpegFixtures.h"
#include "gui/MainWindowFixture.h"
#include "thumbs/DisplayCache.h"
#include "thumbs/ThumbThread.h"

#include <QLayout>
#include <QTest>

namespace qm {
namespace {

using fixtures::JpegSpec;

class WorkerWindowTest : public MainWindowFixture {
protected:
    void writeJpeg(const QByteArray& name, const QByteArray& bytes)
    {
        ASSERT_TRUE(fixtures::writeFile(QFile::encodeName(dir.path()) + '/' + name, bytes));
    }
    bool allFinished() const
    {
        for (const auto& record : window->ThumbList)
            if (!record->HasThumb.load(std::memory_order_acquire))
                return false;
        return true;
    }
};

TEST_F(WorkerWindowTest, OneBadFileDoesNotStopTheOthers)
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

TEST_F(WorkerWindowTest, TheCellsFillInAsThumbnailsAreBuilt)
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

TEST_F(WorkerWindowTest, OpeningAnotherFolderStopsTheWorkerAndStartsANewOne)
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

TEST_F(WorkerWindowTest, ClosingTheWindowWhileThumbnailsAreBuiltEndsCleanly)
{
    for (int i = 0; i < 30; ++i)
        writeJpeg(QByteArray::number(i) + ".jpg", fixtures::makeJpeg(JpegSpec{.width = 1200, .height = 900}));
    writeJpeg("zz.jpg", QByteArray("broken"));
    openFolder(dir.path());
    ASSERT_TRUE(window->Running());
    window.reset(); // the worker is stopped before anything it uses is freed
    SUCCEED();
}

} // namespace
} // namespace qm
