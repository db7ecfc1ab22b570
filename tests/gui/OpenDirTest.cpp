/*
 * Tests opening a folder with Open: which files are catalogued and in what order, how folder and
 * file names are kept as bytes, what the status line says, and what the picker is asked. Further
 * tests cover cancelling, empty or vanished folders, very large folders, opening again, the root
 * folder, scrolling back to the saved place, and opening from start arguments. Each test writes
 * files into the fixture's folder, opens it with openFolder, then reads ThumbList, ItemList,
 * Folder, LastFolder and the status line.
 */
#include "convert/ConversionList.h"
#include "fixtures/TemporaryFolder.h"
#include "gui/MainWindowFixture.h"
#include "platform/PathText.h"

#include <QFileInfo>
#include <QLabel>
#include <QSlider>
#include <QTest>

namespace qm {
namespace {

using OpenDirTest = MainWindowFixture;

TEST_F(OpenDirTest, CataloguesEveryJpegAndNothingElseInNameOrder)
{
    // Only the extensions .jpg and .jpeg, in any case, count; ".jpe", ".jfif", "a.jpg.txt" and
    // "nodot" do not, while ".jpg" alone does.
    for (const char* name :
         {"photo.JPG", "Photo.Jpeg", "x.jPeG", "a.jpe", "a.jfif", "a.jpg.txt", "nodot", ".jpg", "c.jpg", "B.jpg"})
        makeFile(name);
    // A folder named like a picture is not catalogued, nor is any file inside it.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("album.jpg")));
    makeFile("inner.jpg", 100, pathBytes(dir.path()) + "/album.jpg");

    openFolder(dir.path());

    // The order ignores case: "c.jpg" precedes "Photo.Jpeg" although 'P' is below 'c' in bytes,
    // and "Photo.Jpeg" precedes "photo.JPG" because "jpeg" sorts before "jpg".
    EXPECT_EQ(catalogueNames(), (QStringList{".jpg", "B.jpg", "c.jpg", "Photo.Jpeg", "photo.JPG", "x.jPeG"}));
    // After an open, grid places map one to one onto catalogue indexes.
    EXPECT_EQ(window->viewMain->ItemList.values(), (std::vector<qint64>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(window->statusText(),
              QStringLiteral(
                  "6 items. Drag one or more images to the down box while pressing the Ctrl key on your keyboard."));
    ASSERT_EQ(picker.calls.size(), 1u);
    EXPECT_EQ(picker.calls[0].title, QStringLiteral("Open jpeg folder"));
    // With no folder opened yet, there is no LastFolder to start from.
    EXPECT_EQ(picker.calls[0].startFolder, QString());
    EXPECT_FALSE(picker.calls[0].newFolderButton);
    // Opening sets the start size 127, so the cells measure 147 × 167.
    EXPECT_EQ(window->ThumbSize, 127);
    EXPECT_EQ(window->viewMain->CellWidth, 147);
    EXPECT_EQ(window->viewMain->CellHeight, 167);
}

TEST_F(OpenDirTest, NamesOutsideAsciiAreCataloguedAsUtf8)
{
    const QByteArray names[] = {"with space.jpg", "quote'.jpg",      "-dash.jpg",
                                "a&b.jpg",        "caf\xc3\xa9.jpg", "\xe6\x97\xa5\xe6\x9c\xac.jpg"};
    for (const QByteArray& name : names)
        makeFile(name);

    openFolder(dir.path());

    std::vector<QByteArray> catalogued;
    for (const auto& record : window->ThumbList)
        catalogued.push_back(record->FileName);
    // The last name sorts after all the others because its first byte is above every ASCII byte.
    const std::vector<QByteArray> expected{"-dash.jpg",  "a&b.jpg",        "caf\xc3\xa9.jpg",
                                           "quote'.jpg", "with space.jpg", "\xe6\x97\xa5\xe6\x9c\xac.jpg"};
    EXPECT_EQ(catalogued, expected);
}

// A folder the picker gives is the program's path: its name in UTF-8.
TEST_F(OpenDirTest, AFolderOutsideAsciiIsOpenedByItsUtf8Name)
{
    const QString album = dir.path() + QStringLiteral("/Caf\u00e9 \u65e5\u672c");
    ASSERT_TRUE(QDir().mkdir(album));
    makeFile("a.jpg", 100, pathBytes(album));
    openFolder(album);
    EXPECT_EQ(window->Folder, pathBytes(album) + '/');
    EXPECT_EQ(catalogueNames(), QStringList{QStringLiteral("a.jpg")});
}

TEST_F(OpenDirTest, FileSizesAreSixtyFourBitAndSummedForTheSelection)
{
    // 3 GiB does not fit in 32 bits. The total is 3221225472 + 1179648 bytes, about 3.001 GiB,
    // shown as "3.0 GB" with the system's decimal point.
    makeFile("big.jpg", qint64(3) << 30); // sparse: takes no room on disk
    makeFile("small.jpg", 1179648);
    openFolder(dir.path());
    ASSERT_EQ(window->ThumbList.size(), 2u);
    EXPECT_EQ(window->ThumbList[0]->FileSize, qint64(3) << 30);

    window->viewMain->SelectionList.add(0);
    window->viewMain->SelectionList.add(1);
    // The status is rebuilt from the selection, which was changed directly.
    window->UpdateStatus();
    const QString expected =
        QStringLiteral("2 items, 2 selected (3") + QLocale::system().decimalPoint() + QStringLiteral("0 GB)");
    EXPECT_EQ(window->statusText(), expected);
}

TEST_F(OpenDirTest, CancellingKeepsEverythingAndStillAppliesTheSizeAndStatus)
{
    makeFile("a.jpg");
    makeFile("b.jpg");
    openFolder(dir.path());
    window->viewMain->SelectionList.add(1);
    const QByteArray folder = window->Folder;

    // A cancel keeps the folder, catalogue and selection, yet the second call starts at LastFolder
    // and the status is written again.
    openFolder(QString()); // the user cancels

    EXPECT_EQ(window->Folder, folder);
    EXPECT_EQ(catalogueNames(), (QStringList{"a.jpg", "b.jpg"}));
    EXPECT_EQ(window->viewMain->SelectionList.values(), std::vector<qint64>{1});
    ASSERT_EQ(picker.calls.size(), 2u);
    EXPECT_EQ(picker.calls[1].startFolder, pathText(window->LastFolder));
    EXPECT_EQ(window->statusText(),
              QStringLiteral(
                  "2 items. Drag one or more images to the down box while pressing the Ctrl key on your keyboard."));
}

TEST_F(OpenDirTest, CancellingBeforeAnyFolderLeavesAnEmptyStatusLine)
{
    openFolder(QString());
    // With no folder the status is empty, not the start text, and the size is still applied.
    EXPECT_EQ(window->statusText(), QString());
    EXPECT_EQ(window->ThumbSize, 127);
    EXPECT_TRUE(window->Folder.isEmpty());
}

TEST_F(OpenDirTest, FoldersWithoutPicturesOrThatCannotBeListedGiveAnEmptyCatalogue)
{
    makeFile("a.jpg");
    openFolder(dir.path());
    ASSERT_EQ(window->ThumbList.size(), 1u);

    fixtures::TemporaryFolder empty;
    // A folder with no pictures also leaves the status empty.
    openFolder(empty.path());
    EXPECT_TRUE(window->ThumbList.empty());
    EXPECT_EQ(window->statusText(), QString());

    makeFile("a.jpg");
    openFolder(dir.path());
    ASSERT_EQ(window->ThumbList.size(), 1u);
    const QString vanished = dir.path() + QStringLiteral("/gone");
    // This path was never made; LastFolder still takes it, while the catalogue and grid empty.
    openFolder(vanished); // picked, then deleted before the listing
    EXPECT_TRUE(window->ThumbList.empty());
    EXPECT_TRUE(window->viewMain->ItemList.isEmpty());
    EXPECT_EQ(window->LastFolder, pathBytes(vanished));
    EXPECT_EQ(window->statusText(), QString());
}

TEST_F(OpenDirTest, MoreThanAThousandFilesAreAllCatalogued)
{
    for (int i = 0; i < 1500; ++i)
        makeFile(QByteArray::number(i) + ".jpg", 0);
    openFolder(dir.path());
    EXPECT_EQ(window->ThumbList.size(), 1500u);
    EXPECT_EQ(window->viewMain->ItemList.count(), 1500);
    // The catalogue's room equals the file count, with nothing spare.
    EXPECT_EQ(window->ThumbList.capacity(), 1500u);
}

TEST_F(OpenDirTest, OpeningAgainRebuildsTheCatalogueAndEmptiesTheGridSelection)
{
    makeFile("a.jpg");
    openFolder(dir.path());
    window->viewMain->SelectionList.add(0);
    // Marking a thumbnail as made shows that the second open builds fresh records rather than
    // keeping old ones.
    window->ThumbList[0]->HasThumb.store(true);

    openFolder(dir.path());
    ASSERT_EQ(window->ThumbList.size(), 1u);
    EXPECT_FALSE(window->ThumbList[0]->HasThumb.load());
    EXPECT_TRUE(window->viewMain->SelectionList.isEmpty());
}

TEST_F(OpenDirTest, TheRootFolderGivesCorrectPaths)
{
    openFolder(QStringLiteral("/"));
    // At the root Folder is "/" and LastFolder is empty, yet the next picker call still starts at
    // "/".
    EXPECT_EQ(window->Folder, QByteArray("/"));
    EXPECT_EQ(window->LastFolder, QByteArray(""));
    openFolder(QString());
    ASSERT_EQ(picker.calls.size(), 2u);
    EXPECT_EQ(picker.calls[1].startFolder, QStringLiteral("/")); // still starts at the root
}

TEST_F(OpenDirTest, ScrollsBackToTheSavedFirstVisiblePosition)
{
    for (int i = 0; i < 60; ++i)
        makeFile(QByteArray::number(i).rightJustified(2, '0') + ".jpg");
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    openFolder(dir.path());
    const int columns = window->viewMain->columnCount();
    ASSERT_GT(columns, 0);
    // Four rows down, so the check fails unless the saved place is used after opening again.
    window->SavedFirstVisible = 4 * columns;
    openFolder(dir.path());
    QCoreApplication::processEvents();
    EXPECT_EQ(window->viewMain->firstVisible(), 4 * columns);
}

TEST_F(OpenDirTest, StartArgumentsOpenAFolderOrThePicturesFolderWithThePicturesListedInOrder)
{
    for (const char* name : {"b.jpg", "a.jpg", "c.jpg", "notes.txt"})
        makeFile(name);
    // The folder is taken through its canonical path, so the paths compared below match what the
    // window stores.
    const QByteArray folder = pathBytes(QFileInfo(dir.path()).canonicalFilePath());
    // A folder argument opens it as Open does, leaving the conversion list alone.
    window->openFromArguments({folder + "/"});
    EXPECT_EQ(catalogueNames(), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
    EXPECT_EQ(window->LastFolder, folder);
    EXPECT_TRUE(window->conversionList().paths().isEmpty());
    EXPECT_TRUE(window->statusText().startsWith(QStringLiteral("3 items.")));

    // File arguments go to the conversion list in order: "/./" is dropped from the path, a missing
    // file is left out, and a repeat is added once, while the catalogue stays at 3.
    window->openFromArguments({folder + "/c.jpg", folder + "/./a.jpg", folder + "/gone.jpg", folder + "/c.jpg"});
    EXPECT_EQ(catalogueNames().size(), 3);
    EXPECT_EQ(window->conversionList().paths(), (QList<QByteArray>{folder + "/c.jpg", folder + "/a.jpg"}));
    window->openFromArguments({"/nonexistent/folder"}); // nothing to open: nothing changes
    EXPECT_EQ(window->conversionList().count(), 2);
}

} // namespace
} // namespace qm
