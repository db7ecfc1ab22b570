/*
 * Checks three helpers that work on names alone: the JPEG name test, turning a folder listing into
 * catalogue records, and the path text for a chosen folder or a file's folder. Each test compares
 * exact results for fixed inputs, so no file system is touched.
 */
#include "catalogue/CatalogueScan.h"
#include "catalogue/FolderPaths.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(CatalogueScanTest, JpegNamesByTheirLastExtensionAnyLetterCase)
{
    // The extension is what follows the last dot, compared exactly but without regard to case: a
    // bare ".jpg" counts, while "jpg" with no dot, a trailing space, extra bytes after the
    // extension and the other JPEG-like extensions do not.
    const std::pair<const char*, bool> cases[] = {
        {"photo.JPG", true}, {"Photo.Jpeg", true}, {"x.jPeG", true},  {".jpg", true},
        {"a.b.jpg", true},   {"a.jpe", false},     {"a.jfif", false}, {"a.jpg.txt", false},
        {"nodot", false},    {"jpg", false},       {"a.jpg ", false}, {"a.JPG\xc3\xa9", false},
    };
    for (const auto& [name, jpeg] : cases)
        EXPECT_EQ(isJpegFileName(name), jpeg) << name;
}

TEST(CatalogueScanTest, RecordsFollowTheListingAndStartWithoutThumbnail)
{
    // "z.jpg" stays ahead of "a.JPEG", so records keep the listing's order unsorted; the text file
    // is dropped; 5 << 30 = 5368709120 needs more than 32 bits, so FileSize must keep all 64.
    const std::vector<FolderEntry> entries{{"z.jpg", 5}, {"notes.txt", 7}, {"a.JPEG", qint64(5) << 30}};
    Catalogue catalogue;
    appendJpegRecords(entries, catalogue);
    ASSERT_EQ(catalogue.size(), 2u);
    EXPECT_EQ(catalogue[0]->FileName, QByteArray("z.jpg"));
    EXPECT_EQ(catalogue[1]->FileName, QByteArray("a.JPEG"));
    EXPECT_EQ(catalogue[1]->FileSize, qint64(5) << 30);
    for (const auto& record : catalogue) {
        EXPECT_FALSE(record->HasThumb.load());
        EXPECT_EQ(record->ThumbWidth.load(), 0);
        EXPECT_EQ(record->ThumbHeight.load(), 0);
        EXPECT_EQ(record->ThumbStream, nullptr);
    }
    // Capacity equals the record count, so no spare room is left after appending.
    EXPECT_EQ(catalogue.capacity(), 2u);
}

TEST(FolderPathsTest, FolderEndsInADelimiterAndLastFolderNever)
{
    struct Case {
        const char* chosen;
        const char* folder;
        const char* lastFolder;
    };
    // A delimiter is added to Folder only when missing, and LastFolder never ends in one; the root
    // gives "/" and an empty LastFolder.
    for (const Case c : {Case{"/home/ann/Photos", "/home/ann/Photos/", "/home/ann/Photos"},
                         Case{"/home/ann/Photos/", "/home/ann/Photos/", "/home/ann/Photos"}, Case{"/", "/", ""}}) {
        const FolderPaths paths = folderPathsFor(c.chosen);
        EXPECT_EQ(paths.Folder, QByteArray(c.folder)) << c.chosen;
        EXPECT_EQ(paths.LastFolder, QByteArray(c.lastFolder)) << c.chosen;
    }
    EXPECT_EQ(pathInFolder("", "a.jpg"), QByteArray("/a.jpg"));
    EXPECT_EQ(pathInFolder("/home/ann", "a.jpg"), QByteArray("/home/ann/a.jpg"));
    EXPECT_EQ(pathInFolder("C:", "a.jpg"), QByteArray("C:/a.jpg"));
}

TEST(FolderPathsTest, AFilesFolderKeepsTheRootItLiesIn)
{
    struct Case {
        const char* path;
        const char* folder;
    };
    for (const Case c :
         {Case{"/home/ann/a.jpg", "/home/ann"}, Case{"/a.jpg", "/"}, Case{"C:/Photos/a.jpg", "C:/Photos"},
          Case{"C:/a.jpg", "C:/"}, Case{"//server/share/a.jpg", "//server/share"}})
        EXPECT_EQ(folderOfFile(c.path), QByteArray(c.folder)) << c.path;
}

} // namespace
} // namespace qm
