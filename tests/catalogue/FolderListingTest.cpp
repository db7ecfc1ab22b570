#include "platform/FolderListing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {
namespace {

class FolderListingTest : public ::testing::Test {
protected:
    void make(const QByteArray& name, int size = 1)
    {
        QFile file(QFile::decodeName(folder + '/' + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
    }
    std::vector<QByteArray> names(const std::vector<FolderEntry>& entries)
    {
        std::vector<QByteArray> result;
        for (const FolderEntry& e : entries)
            result.push_back(e.name);
        return result;
    }

    QTemporaryDir dir;
    QByteArray folder = QFile::encodeName(dir.path());
};

TEST_F(FolderListingTest, ListsFilesByNameIgnoringCaseWithSizes)
{
    make("b.jpg", 3);
    make("A.jpg", 5);
    make("a.jpg", 7);
    make(".hidden.jpg", 1);
    make("C", 2);
    make("_under", 2); // '_' lies between upper and lower case: it sorts before the folded letters
    const auto entries = listFolderFiles(folder);
    EXPECT_EQ(names(entries), (std::vector<QByteArray>{".hidden.jpg", "_under", "A.jpg", "a.jpg", "b.jpg", "C"}));
    EXPECT_EQ(entries[2].size, 5);
    EXPECT_EQ(entries[3].size, 7);
}

TEST_F(FolderListingTest, KeepsOnlyRegularFilesAndFollowsGoodLinks)
{
    make("target.jpg", 9);
    ASSERT_EQ(mkfifo((folder + "/b_fifo.jpg").constData(), 0644), 0);
    ASSERT_EQ(symlink("/dev/null", (folder + "/device.jpg").constData()), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("album.jpg")));
    ASSERT_EQ(symlink("nowhere.jpg", (folder + "/dangling.jpg").constData()), 0);
    ASSERT_EQ(symlink("target.jpg", (folder + "/link.jpg").constData()), 0);
    ASSERT_EQ(symlink("album.jpg", (folder + "/folderlink.jpg").constData()), 0);
    const auto entries = listFolderFiles(folder);
    EXPECT_EQ(names(entries), (std::vector<QByteArray>{"link.jpg", "target.jpg"}));
    EXPECT_EQ(entries[0].size, 9);
}

TEST_F(FolderListingTest, AnythingThatIsNotAListableFolderGivesNothing)
{
    make("file.jpg");
    EXPECT_TRUE(listFolderFiles(folder + "/missing").empty());
    EXPECT_TRUE(listFolderFiles(folder + "/file.jpg").empty());
}

} // namespace
} // namespace qm
