// What the kernel alone shows (which threads sleep) and what only a POSIX file system holds (a
// FIFO, a name that is not UTF-8).
#include "fixtures/JpegFixtures.h"
#include "gui/WorkerWindowFixture.h"

#include "QtChecks.h"
#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace qm {
namespace {

using fixtures::JpegSpec;

// Whether every other thread of the process sleeps (waits on a lock, a condition or an event), as
// the kernel tells, so that none is building or choosing a picture now.
bool othersAsleep()
{
    const QString self = QString::number(::gettid());
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(task + QStringLiteral("/stat")));
        if (task == self || !stat.open(QIODevice::ReadOnly))
            continue; // this thread, or one that ended meanwhile
        // "tid (name) state ...": the name may hold spaces and parentheses.
        const QByteArray line = stat.readAll();
        const qsizetype state = line.lastIndexOf(')') + 2;
        if (state < 2 || state >= line.size() || line[state] != 'S')
            return false;
    }
    return true;
}

// While the load-failure box is up the other decode threads finish what they hold and take no new
// picture; the run goes on once it is closed.
TEST_P(WorkerWindowTest, ALoadFailureBoxHoldsTheOtherThreadsUntilItIsClosed)
{
    writeJpeg("0.jpg", QByteArray("not a jpeg"));
    const QByteArray photo = fixtures::makeJpeg(JpegSpec{.width = 1600, .height = 1200});
    for (int i = 1; i <= 12; ++i)
        writeJpeg(QByteArray::number(i) + ".jpg", photo);
    const auto finished = [this] {
        return std::count_if(window->ThumbList.begin(), window->ThumbList.end(),
                             [](const auto& record) { return record->HasThumb.load(std::memory_order_acquire); });
    };
    qsizetype whenShown = -1, whenClosed = -1;
    bool failedBuildWaited = false;
    messages.whileShown = [&](const QString&) {
        whenShown = finished();
        // The build that failed waits for the user's OK before it finishes its record.
        failedBuildWaited = !window->ThumbList[0]->HasThumb.load(std::memory_order_acquire);
        // The box stays up until the threads have settled: the builds in hand done, the run
        // waiting. A run that went on would build every picture before that.
        qsizetype seen = -1;
        const auto settled = [&] {
            const qsizetype now = finished();
            const bool still = othersAsleep() && now == seen;
            seen = now;
            return still;
        };
        QTRY_VERIFY(settled());
        whenClosed = finished();
    };
    openFolder(dir.path());
    QTRY_VERIFY(allFinished());
    EXPECT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(failedBuildWaited);
    EXPECT_GE(whenShown, 0);
    EXPECT_LE(whenClosed - whenShown, GetParam() - 1);
}

TEST_P(WorkerWindowTest, AHostileFolderStillGetsItsThumbnailsAndLetsGo)
{
    const QByteArray good = fixtures::makeJpeg(JpegSpec{.width = 640, .height = 480, .colour = Qt::green});
    writeJpeg("a.jpg", good);
    const QByteArray folder = QFile::encodeName(dir.path());
    ASSERT_EQ(mkfifo((folder + "/b_fifo.jpg").constData(), 0644), 0);
    writeJpeg("c_empty.jpg", QByteArray());
    writeJpeg("d_text.jpg", QByteArray("plain text"));
    writeJpeg("e_truncated.jpg", good.left(good.size() / 2));
    writeJpeg("f_caf\xe9.jpg", good); // Latin-1, not valid UTF-8
    openFolder(dir.path());
    ASSERT_EQ(window->ThumbList.size(), 5u); // the FIFO is no picture
    QTRY_VERIFY(allFinished());
    const auto& list = window->ThumbList;
    EXPECT_NE(list[0]->ThumbStream, nullptr);
    EXPECT_EQ(list[1]->ThumbStream, nullptr);
    EXPECT_EQ(list[2]->ThumbStream, nullptr);
    EXPECT_NE(list[3]->ThumbStream, nullptr); // as far as it goes
    EXPECT_EQ(list[4]->FileName, QByteArray("f_caf\xe9.jpg"));
    EXPECT_NE(list[4]->ThumbStream, nullptr);
    QTRY_COMPARE(messages.messages.size(), 2); // the empty and the text file cannot be loaded
    openFolder(dir.path());
    EXPECT_EQ(window->ThumbList.size(), 5u);
    QTRY_VERIFY(allFinished());
    window->Stop();
    ::unlink((folder + "/f_caf\xe9.jpg").constData()); // fixtures::TemporaryFolder cannot name it to remove it
}

} // namespace
} // namespace qm
