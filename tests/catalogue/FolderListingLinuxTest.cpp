// What only a case-sensitive POSIX file system holds: names that differ only in case, FIFOs and
// links.
#include "catalogue/FolderListingFixture.h"

#include <sys/stat.h>
#include <unistd.h>

namespace qm {
namespace {

// Byte order puts "A.jpg" before "a.jpg"; sizes 5 and 7 show each entry keeps its own file's size
// after sorting.
TEST_F(FolderListingTest, NamesThatDifferOnlyInCaseFollowEachOtherInByteOrder)
{
    make("b.jpg", 3);
    make("a.jpg", 7);
    make("A.jpg", 5);
    const auto entries = listFolderFiles(folder);
    EXPECT_EQ(names(entries), (std::vector<QByteArray>{"A.jpg", "a.jpg", "b.jpg"}));
    EXPECT_EQ(entries[0].size, 5);
    EXPECT_EQ(entries[1].size, 7);
}

// Of seven entries only the regular file and the link to it remain: the FIFO, the link to a
// device, the folder, the dangling link and the link to a folder are all left out, and the link
// reports its target's 9 bytes.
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

} // namespace
} // namespace qm
