/*
 * Checks the main window's starting state, its layout, captions, menu and tab order, and how the
 * size track bar and a posted update message act on the grid. Tests that need geometry, focus or
 * painting show the window and wait until it is exposed first. The scrolling tests write 120 files
 * so the grid can scroll, set SavedFirstVisible to 40, and expect the grid to start at the row
 * that holds cell 40.
 */
#include "app/StatusText.h"
#include "grid/GridGeometry.h"
#include "gui/MainWindowFixture.h"
#include "thumbs/DisplayCache.h"
#include "thumbs/WorkerHost.h"

#include "QtChecks.h"
#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>

namespace qm {
namespace {

using MainWindowTest = MainWindowFixture;

TEST_F(MainWindowTest, StartsWithTitleStartTextAndAnEmptyGrid)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quillmere"));
    EXPECT_EQ(window->statusText(), QStringLiteral("Click the Open button to select a folder of JPG files."));
    EXPECT_TRUE(window->viewMain->ItemList.isEmpty());
    EXPECT_EQ(window->ThumbSize, 0);
    // Before any folder ThumbSize is 0, yet the cells already measure 255 + 20 by 255 + 40, the
    // largest size.
    EXPECT_EQ(window->viewMain->CellWidth, 275);
    EXPECT_EQ(window->viewMain->CellHeight, 295);
    EXPECT_EQ(window->MaxThumbWidth, 255);
    EXPECT_EQ(window->MaxThumbHeight, 255);
    EXPECT_TRUE(window->ShowCellCaption);
    EXPECT_EQ(window->DisplayCache->DisplayCacheLimit(), 9331200); // the fake screen is 1920 x 1080
    EXPECT_TRUE(window->Folder.isEmpty());
    EXPECT_TRUE(window->LastFolder.isEmpty());
}

TEST_F(MainWindowTest, ControlsSitWhereTheLayoutPutsThem)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The heights below sum to the window: grid 523 − 41 − 151 − 19 = 312 between the top panel
    // (41), the bottom panel (151) and the status bar (19).
    EXPECT_EQ(window->size(), QSize(524, 523));
    struct Placement {
        QWidget* control;
        QRect geometry;
    };
    const Placement placements[] = {
        {window->pnlTop, QRect(0, 0, 524, 41)},
        {window->labText, QRect(8, 13, 177, 15)},
        {window->btnAdd, QRect(213, 9, 75, 25)},
        {window->viewMain, QRect(0, 41, 524, 523 - 41 - 151 - 19)},
        {window->pnlBottom, QRect(0, 523 - 151 - 19, 524, 151)},
        {window->ListBox2, QRect(0, 0, 524 - 268, 151)},
        {window->Panel1, QRect(524 - 268, 0, 268, 151)},
        {window->tbSize, QRect(16, 5, 225, 33)},
        {window->Button1, QRect(24, 44, 89, 25)},
        {window->Button2, QRect(142, 44, 89, 25)},
        {window->Button3, QRect(24, 82, 89, 25)},
        {window->Button5, QRect(143, 82, 89, 25)},
        {window->Button4, QRect(24, 120, 89, 25)},
        {window->Button6, QRect(143, 120, 89, 25)},
        {window->stbMain, QRect(0, 523 - 19, 524, 19)},
    };
    for (const Placement& p : placements)
        EXPECT_EQ(p.control->geometry(), p.geometry) << p.control->metaObject()->className();
    EXPECT_EQ(window->labThumb->pos(), QPoint(328, 13));
    EXPECT_EQ(window->labText->palette().color(QPalette::WindowText), QColor(34, 84, 144));
    // And it is drawn in it: the darkest pixel of the caption is labText's own blue, 34,84,144.
    const QImage text = window->labText->grab().toImage();
    QColor darkest = Qt::white;
    for (int y = 0; y < text.height(); ++y)
        for (int x = 0; x < text.width(); ++x)
            if (text.pixelColor(x, y).lightness() < darkest.lightness())
                darkest = text.pixelColor(x, y);
    // The exact colour has blue 110 above red; requiring more than 60 leaves room for pixels that
    // are blended with the background.
    EXPECT_GT(darkest.blue(), darkest.red() + 60);
    EXPECT_EQ(window->labText->font().pixelSize(), 12);
    EXPECT_EQ(window->font().pixelSize(), 11);
}

TEST_F(MainWindowTest, ResizingGivesTheGridTheHeightAndTheListTheWidth)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->resize(800, 700);
    QCoreApplication::processEvents();
    // At 800 × 700 the grid takes all the new height, 700 − 41 − 151 − 19 = 489, and the list
    // takes the width, 800 − 268 = 532.
    EXPECT_EQ(window->viewMain->geometry(), QRect(0, 41, 800, 700 - 41 - 151 - 19));
    EXPECT_EQ(window->ListBox2->width(), 800 - 268);
    EXPECT_EQ(window->Panel1->geometry(), QRect(800 - 268, 0, 268, 151));
    // Open keeps 236 pixels to the right edge: 800 − 236 − 75 = 489 here, and 524 − 236 − 75 = 213
    // at the start size.
    EXPECT_EQ(window->btnAdd->geometry(), QRect(800 - 236 - 75, 9, 75, 25));
    EXPECT_EQ(window->labText->geometry(), QRect(8, 13, 177, 15));
    EXPECT_EQ(window->Button6->geometry(), QRect(143, 120, 89, 25));
}

TEST_F(MainWindowTest, CaptionsTrackBarAndMenuAreAsWritten)
{
    EXPECT_EQ(window->btnAdd->text(), QStringLiteral("Open..."));
    EXPECT_EQ(window->labText->text(), QStringLiteral("Select a folder with jpeg pictures"));
    EXPECT_TRUE(window->labThumb->text().isEmpty());
    const QStringList captions{window->Button1->text(), window->Button2->text(), window->Button3->text(),
                               window->Button5->text(), window->Button4->text(), window->Button6->text()};
    // Buttons go in screen rows (1 and 2, then 3 and 5, then 4 and 6), so Convert sits beside Up
    // and Help beside Down.
    EXPECT_EQ(captions, (QStringList{"&Add", "&Remove", "&Up", "&Convert...", "&Down", "&Help"}));
    EXPECT_EQ(window->tbSize->minimum(), 31);
    EXPECT_EQ(window->tbSize->maximum(), 255);
    EXPECT_EQ(window->tbSize->value(), 127);
    EXPECT_EQ(window->tbSize->tickInterval(), 16);
    EXPECT_EQ(window->tbSize->tickPosition(), QSlider::TicksAbove);
    QStringList menu;
    for (const QAction* action : window->PopupMenu1->actions())
        menu.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(menu, (QStringList{"Add All", "Clear All", "-", "Add", "Remove", "Up", "Down", "-", "Preview"}));
    EXPECT_EQ(window->ListBox2->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_FALSE(window->ListBox2->isSortingEnabled());
}

TEST_F(MainWindowTest, TabVisitsTheControlsInOrderAndSkipsTheGrid)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    window->btnAdd->setFocus();
    // Focus goes from btnAdd through the list, the track bar and the buttons row by row, then back
    // to btnAdd, never to the grid.
    const QWidget* expected[] = {window->ListBox2, window->tbSize,  window->Button1, window->Button2, window->Button3,
                                 window->Button5,  window->Button4, window->Button6, window->btnAdd};
    for (const QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
    EXPECT_EQ(window->viewMain->focusPolicy(), Qt::ClickFocus);
}

TEST_F(MainWindowTest, TrackBarBeforeAnyFolderOnlyResizesCells)
{
    struct SizeCase {
        int position, cellWidth, cellHeight;
    };
    // A cell is the position plus 20 wide and plus 40 high: 31 gives 51 × 71. tbSizeChange is
    // called directly after each setValue.
    for (const SizeCase c : {SizeCase{31, 51, 71}, SizeCase{255, 275, 295}, SizeCase{127, 147, 167}}) {
        window->tbSize->setValue(c.position);
        window->tbSizeChange();
        EXPECT_EQ(window->ThumbSize, c.position);
        EXPECT_EQ(window->viewMain->CellWidth, c.cellWidth);
        EXPECT_EQ(window->viewMain->CellHeight, c.cellHeight);
    }
    // No catalogue is made, so the start text stays.
    EXPECT_EQ(window->statusText(), StartStatusText);
    EXPECT_TRUE(window->ThumbList.empty());
}

TEST_F(MainWindowTest, ChangingTheSizeKeepsTheSavedPositionInTheTopRow)
{
    // Names are padded to three digits so name order equals number order.
    for (int i = 0; i < 120; ++i)
        makeFile(QByteArray::number(i).rightJustified(3, '0') + ".jpg");
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    openFolder(dir.path());
    window->SavedFirstVisible = 40;
    for (const int size : {31, 255, 90}) {
        window->tbSize->setValue(size);
        QCoreApplication::processEvents();
        const int columns = window->viewMain->columnCount();
        // With 6 columns, 40 / 6 * 6 = 36: the row holding cell 40 is at the top, and cell 40's
        // top sits CellSpace below the edge.
        EXPECT_EQ(window->viewMain->firstVisible(), 40 / columns * columns) << size;
        EXPECT_EQ(window->viewMain->cellRectAt(40).top(), CellSpace) << size;
    }
}

TEST_F(MainWindowTest, TheEndOfAKeyPressOnTheTrackBarScrollsBackToTheSavedRowEvenWithoutAChange)
{
    for (int i = 0; i < 120; ++i)
        makeFile(QByteArray::number(i).rightJustified(3, '0') + ".jpg");
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    openFolder(dir.path());
    // The track bar is set to its minimum first, so Home cannot move it, and the grid is scrolled
    // to the top, away from the saved row.
    window->tbSize->setValue(31);
    window->SavedFirstVisible = 40;
    window->viewMain->verticalScrollBar()->setValue(0);
    window->tbSize->setFocus();
    QTest::keyClick(window->tbSize, Qt::Key_Home); // already at the start: the position stays
    EXPECT_EQ(window->tbSize->value(), 31);
    QCoreApplication::processEvents(); // the grid learns its first visible cell as it paints
    const int columns = window->viewMain->columnCount();
    EXPECT_EQ(window->viewMain->firstVisible(), 40 / columns * columns);
}

TEST_F(MainWindowTest, UpdateViewMessageRepaintsTheGrid)
{
    makeFile("a.jpg");
    openFolder(dir.path());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // No worker is left to ask for a repaint of its own: only the posted message can.
    window->Stop();
    int painted = 0;
    window->viewMain->OnCellPaint = [&painted](QPainter&, const QRect&, int, qint64, TsvItemState) { ++painted; };
    // Until the window has settled: a pass of the event loop that paints nothing.
    for (int pass = 0; pass < 20; ++pass) {
        painted = 0;
        QCoreApplication::processEvents();
        if (painted == 0)
            break;
    }
    // With the grid quiet, any later paint can only come from the message.
    ASSERT_EQ(painted, 0);
    // The event queue takes ownership of a posted event, so nothing here deletes it.
    QCoreApplication::postEvent(window.get(), new QEvent(CM_UPDATEVIEW));
    QTRY_VERIFY(painted > 0);
}

} // namespace
} // namespace qm
