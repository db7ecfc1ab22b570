/*
 * Exercises the main window's conversion list of picture paths through its drop, add, move, remove
 * and preview handlers, with the grid showing a folder of four pictures, p, q, r and s. Grid
 * selections name pictures by position, and rows are compared as full path bytes, so the tests pin
 * both where each path lands and that a path's bytes survive unchanged, including a parameterised
 * non-ASCII file name.
 */
#include "fixtures/NativePath.h"
#include "fixtures/TemporaryFolder.h"
#include "gui/ConversionListFixture.h"
#include "platform/FileSystem.h"
#include "platform/PathText.h"

#include <QPushButton>

namespace qm {
namespace {

TEST_F(ConversionListTest, ADropOntoRowZeroPutsThePicturesAheadInReverseOrder)
{
    seedRows({"/old/x.jpg", "/old/y.jpg"});
    select({0, 1, 2});
    // Each picture is inserted at the drop row in turn, pushing the earlier ones down, so r, q and
    // p end up ahead of the old rows.
    window->ListBox2DragDrop(window->viewMain, rowCentre(0));
    EXPECT_EQ(rows(), (QList<QByteArray>{path("r.jpg"), path("q.jpg"), path("p.jpg"), "/old/x.jpg", "/old/y.jpg"}));
}

TEST_F(ConversionListTest, ADropBelowTheLastRowAppendsInSelectionOrder)
{
    seedRows({"/old/x.jpg"});
    select({2, 0, 1});
    // A point 3 pixels above the viewport's bottom is below every row, so the pictures are
    // appended in the order 2, 0, 1 in which they were selected.
    const QPoint below(10, window->ListBox2->viewport()->height() - 3);
    window->ListBox2DragDrop(window->viewMain, below);
    EXPECT_EQ(rows(), (QList<QByteArray>{"/old/x.jpg", path("r.jpg"), path("p.jpg"), path("q.jpg")}));
}

TEST_F(ConversionListTest, OnlyTheGridIsAcceptedAsADragSource)
{
    EXPECT_TRUE(window->ListBox2DragOver(window->viewMain));
    EXPECT_FALSE(window->ListBox2DragOver(window->ListBox2));
    EXPECT_FALSE(window->ListBox2DragOver(nullptr));
    select({0});
    // A drop from the Add button is ignored, so the list stays empty.
    window->ListBox2DragDrop(window->btnAdd, QPoint(5, 5));
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(ConversionListTest, AddInsertsBeforeTheSelectedRowOrAtTheTop)
{
    select({1});
    window->Button1Click(); // no row selected: at the top
    EXPECT_EQ(rows(), QList<QByteArray>{path("q.jpg")});
    seedRows({"/old/x.jpg", "/old/y.jpg"});
    window->conversionList().selectOnly(2);
    // Both pictures are inserted before row 2, y, each at that same row, so s ends up ahead of p.
    select({0, 3}); // p, then s
    window->Add1Click();
    EXPECT_EQ(rows(), (QList<QByteArray>{path("q.jpg"), "/old/x.jpg", path("s.jpg"), path("p.jpg"), "/old/y.jpg"}));
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(ConversionListTest, AddWithoutAGridSelectionAndRemoveWithoutARowSayWhy)
{
    window->Button1Click();
    window->Remove1Click();
    // Each handler reports its own reason and changes nothing.
    EXPECT_EQ(messages.messages, (QStringList{QStringLiteral("Please select at least one image from the upper box"),
                                              QStringLiteral("No item is selected in the bottom box.")}));
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(ConversionListTest, AddAllPutsTheGridOrderOnTopAndNeverTwice)
{
    select({2});
    window->Button1Click();
    window->viewMain->ItemList.assign({3, 2, 1, 0}); // a reordered grid
    // Grid order 3 2 1 0 gives s r q p; r is already a row and is skipped, and the rest go on top,
    // ahead of it.
    window->AddAll1Click();
    EXPECT_EQ(rows(), (QList<QByteArray>{path("s.jpg"), path("q.jpg"), path("p.jpg"), path("r.jpg")}));
    // The second Add All finds every picture already listed and adds none.
    window->AddAll1Click();
    EXPECT_EQ(rows().size(), 4);
}

TEST_F(ConversionListTest, UpDownRemoveAndClearAll)
{
    seedRows({"/a.jpg", "/b.jpg", "/c.jpg"});
    // Button3Click acts as Up in this test; with no row selected it changes nothing.
    window->Button3Click(); // nothing selected
    window->conversionList().selectOnly(0);
    window->Up1Click(); // the first row
    EXPECT_EQ(rows(), (QList<QByteArray>{"/a.jpg", "/b.jpg", "/c.jpg"}));
    window->Down1Click();
    EXPECT_EQ(rows(), (QList<QByteArray>{"/b.jpg", "/a.jpg", "/c.jpg"}));
    EXPECT_EQ(window->conversionList().FirstSelectedRow(), 1);
    // Button4Click moves the selected row down; the second press, on the last row, changes nothing
    // and the selection stays there.
    window->Button4Click();
    window->Button4Click(); // the last row
    EXPECT_EQ(rows(), (QList<QByteArray>{"/b.jpg", "/c.jpg", "/a.jpg"}));
    EXPECT_EQ(window->conversionList().FirstSelectedRow(), 2);
    window->Button3Click();
    EXPECT_EQ(rows(), (QList<QByteArray>{"/b.jpg", "/a.jpg", "/c.jpg"}));
    // Button2Click removes the selected row, a, from row 1.
    window->Button2Click();
    EXPECT_EQ(rows(), (QList<QByteArray>{"/b.jpg", "/c.jpg"}));
    window->ClearAll1Click();
    EXPECT_TRUE(rows().isEmpty());
    window->Button4Click(); // Down on an empty list
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(ConversionListTest, RowsOfTheFormerFolderStayWhenAnotherIsOpened)
{
    select({0});
    window->Button1Click();
    fixtures::TemporaryFolder other;
    makeFile("t.jpg", 10, pathBytes(other.path()));
    openFolder(other.path());
    select({0});
    window->Button1Click();
    // The earlier row keeps its old folder's path, and the new picture goes on top because no row
    // is selected.
    EXPECT_EQ(rows(), (QList<QByteArray>{pathBytes(other.path()) + "/t.jpg", path("p.jpg")}));
}

TEST_P(ConversionListPreviewTest, OpensTheViewerWithTheExactPathUnlessTheFileIsGone)
{
    const QByteArray odd = GetParam();
    makeFile(odd);
    openFolder(dir.path());
    // The odd file's grid position is found by looking up its name in the catalogue.
    select({static_cast<qint64>(catalogueNames().indexOf(QString::fromUtf8(odd)))});
    window->Button1Click();
    window->Preview1Click(); // no row selected
    EXPECT_TRUE(shell.calls.empty());
    window->conversionList().selectOnly(0);
    window->Preview1Click();
    ASSERT_EQ(shell.calls.size(), 1u);
    EXPECT_EQ(shell.calls[0].verb, QStringLiteral("open"));
    EXPECT_EQ(shell.calls[0].file, QByteArray("rundll32.exe"));
    // The path's short form, which on Linux is the path itself.
    EXPECT_EQ(shell.calls[0].parameters, "shimgvw.dll, ImageView_Fullscreen " + ShortPath(path(odd.constData())));
    EXPECT_EQ(shell.calls[0].showCommand, 5);
    QTest::mouseDClick(window->ListBox2->viewport(), Qt::RightButton, {}, rowCentre(0));
    // A right-button double-click makes no call.
    EXPECT_EQ(shell.calls.size(), 1u); // only the left button previews
    window->Stop();                    // no thumbnail build holds a file open, which would keep its name on Windows
    QFile::remove(pathText(path("p.jpg")));
    ASSERT_TRUE(std::filesystem::remove(fixtures::nativePath(path(odd.constData()))));
    // With the row's file deleted, the left double-click makes no call and the row stays.
    QTest::mouseDClick(window->ListBox2->viewport(), Qt::LeftButton, {}, rowCentre(0));
    EXPECT_EQ(shell.calls.size(), 1u); // the file is gone: nothing happens
    EXPECT_EQ(rows().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Names, ConversionListPreviewTest, ::testing::Values(QByteArray("caf\xc3\xa9 & co.jpg")),
                         [](const ::testing::TestParamInfo<QByteArray>&) { return std::string("Utf8"); });

TEST_F(ConversionListTest, RowsAreThirteenPixelsHigh)
{
    seedRows({"/a.jpg", "/b.jpg"});
    // The row height is pinned at 13 pixels.
    EXPECT_EQ(window->ListBox2->visualItemRect(window->ListBox2->item(0)).height(), 13);
}

} // namespace
} // namespace qm
