// Names only a POSIX file system holds (any bytes but '/' and NUL, names that differ only in case)
// and links.
#include "gui/MainWindowFixture.h"

#include <unistd.h>

namespace qm {
namespace {

using OpenDirTest = MainWindowFixture;

TEST_F(OpenDirTest, OddNamesAreCataloguedAsTheirBytes)
{
    const QByteArray odd[] = {"with space.jpg", "quote\"'.jpg", "new\nline.jpg",
                              "-dash.jpg",      "a&b.jpg",      "latin\xe9\xff.jpg"};
    for (const QByteArray& name : odd)
        makeFile(name);
    const QByteArray folder = QFile::encodeName(dir.path());
    // One link points at nothing, the other at -dash.jpg in the same folder.
    ASSERT_EQ(symlink("/nonexistent/target.jpg", (folder + "/dangling.jpg").constData()), 0);
    ASSERT_EQ(symlink((folder + "/-dash.jpg").constData(), (folder + "/link.jpg").constData()), 0);

    openFolder(dir.path());

    std::vector<QByteArray> names;
    for (const auto& record : window->ThumbList)
        names.push_back(record->FileName);
    const std::vector<QByteArray> expected{"-dash.jpg",     "a&b.jpg",       QByteArray("latin\xe9\xff.jpg"),
                                           "link.jpg",      "new\nline.jpg", "quote\"'.jpg",
                                           "with space.jpg"};
    // The working link is catalogued, the dangling one is not; names keep their raw bytes, newline
    // included.
    EXPECT_EQ(names, expected);
    EXPECT_EQ(window->Folder, folder + '/');
    EXPECT_EQ(window->LastFolder, folder);
}

TEST_F(OpenDirTest, NamesThatDifferOnlyInCaseAreTwoPicturesInByteOrder)
{
    for (const char* name : {"b.jpg", "B.jpg"})
        makeFile(name);
    openFolder(dir.path());
    // "B" (0x42) comes before "b" (0x62): names equal but for case are both kept, in byte order.
    EXPECT_EQ(catalogueNames(), (QStringList{"B.jpg", "b.jpg"}));
}

} // namespace
} // namespace qm
