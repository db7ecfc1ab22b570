/*
 * Checks the listing on any platform: names sort without regard to case, hidden files stay,
 * folders are left out, and a path that is missing or is a file gives an empty listing.
 */
#include "catalogue/FolderListingFixture.h"

namespace qm {
namespace {

TEST_F(FolderListingTest, ListsFilesByNameIgnoringCaseWithSizes)
{
    make("b.jpg", 3);
    make("A.jpg", 5);
    make(".hidden.jpg", 1);
    make("C", 2);
    make("_under", 2); // '_' lies between upper and lower case: it sorts before the folded letters
    const auto entries = listFolderFiles(folder);
    EXPECT_EQ(names(entries), (std::vector<QByteArray>{".hidden.jpg", "_under", "A.jpg", "b.jpg", "C"}));
    // Indices 2 and 3 are "A.jpg" with 5 bytes and "b.jpg" with 3, so sizes travel with their
    // names through the sort.
    EXPECT_EQ(entries[2].size, 5);
    EXPECT_EQ(entries[3].size, 3);
}

TEST_F(FolderListingTest, LeavesFoldersOut)
{
    make("photo.jpg", 9);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("album.jpg")));
    const auto entries = listFolderFiles(folder);
    EXPECT_EQ(names(entries), (std::vector<QByteArray>{"photo.jpg"}));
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
