/*
 * Drives a real TrkView through QTest mouse, key, wheel and paint events, and checks selection,
 * anchor, reordering, scrolling and the state each cell is painted in. The fixture records each
 * OnSelecting count, the modifiers and point of each OnMouseDown, and the last state painted for
 * each cell. Tests find cells through cellRectAt, so they follow the view's own layout rather than
 * fixed pixels.
 */
#include "grid/TrkView.h"

#include "QtChecks.h"
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace qm {
namespace {

// A grid of cells 100 x 100 (row pitch 110, column pitch 110) whose events are recorded.
class TrkViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.CellWidth = 100;
        view.CellHeight = 100;
        view.resize(380, 250); // (380 - 20 - bar) / 110: 3 columns, 2.27 rows in view
        view.OnSelecting = [this](int count) { selecting.push_back(count); };
        view.OnMouseDown = [this](Qt::MouseButton, Qt::KeyboardModifiers mods, int x, int y) {
            downs.push_back({mods, QPoint(x, y)});
        };
        // Keyed by position, so a repaint overwrites a cell's earlier state and the map holds one
        // entry per painted cell.
        view.OnCellPaint = [this](QPainter&, const QRect&, int idxA, qint64, TsvItemState state) {
            painted[idxA] = state;
        };
        view.show();
        // Mouse events are sent only after the window is exposed, so they reach a viewport that is
        // visible and laid out.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    void fill(int n)
    {
        // Items equal their positions, so item values and positions read the same in every
        // assertion.
        for (int i = 0; i < n; ++i)
            view.ItemList.add(i);
        // Relayout runs once after all the adds, so column and scroll figures match the final item
        // count before any cell is measured.
        view.Relayout(true);
    }

    // cellRectAt gives viewport coordinates at the current scroll, so the centre is a valid point
    // to click.
    QPoint centre(int position) const { return view.cellRectAt(position).center(); }
    void click(int position, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, mods, centre(position));
    }
    std::vector<qint64> selection() const { return view.SelectionList.values(); }
    // Cell height plus the spacing; with 100 pixel cells this gives the 110 pixel pitch noted on
    // the fixture.
    int rowPitch() const { return view.CellHeight + CellSpace; }

    struct Down {
        Qt::KeyboardModifiers mods;
        QPoint point;
    };
    TrkView view;
    std::vector<int> selecting;
    std::vector<Down> downs;
    std::map<int, TsvItemState> painted;
};

TEST_F(TrkViewTest, VisibleRowsAtExactlyTwoAndThreeRowPitches)
{
    fill(30);
    view.resize(380, 2 * rowPitch());
    // Exactly two pitches count as two rows, while exactly three count as four; the test pins both
    // boundaries.
    EXPECT_EQ(view.visibleRows(), 2);
    view.resize(380, 3 * rowPitch());
    EXPECT_EQ(view.visibleRows(), 4);
}

TEST_F(TrkViewTest, AGridNarrowerThanACellShowsOneCentredColumn)
{
    fill(5);
    view.resize(60, 250);
    EXPECT_EQ(view.columnCount(), 1);
    const QRect r = view.cellRectAt(0);
    // The width available to cells leaves out the scroll bar. The single column is narrower than a
    // cell, which is centred, so its left edge sits half the overflow to the left, (columnWidth -
    // 100) / 2, a negative number.
    const int columnWidth = 60 - view.layout().scrollBarWidth;
    EXPECT_LT(r.left(), 0);
    EXPECT_EQ(r.left(), (columnWidth - 100) / 2);
}

TEST_F(TrkViewTest, APressOnAnEmptyGridChangesNothing)
{
    // Nothing is filled, so the press at 50,50 hits no cell and neither callback fires.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_TRUE(selecting.empty());
    EXPECT_TRUE(downs.empty());
}

TEST_F(TrkViewTest, PlainCtrlAndShiftPresses)
{
    fill(12);
    click(4);
    EXPECT_EQ(selection(), std::vector<qint64>{4});
    click(1, Qt::ControlModifier);
    click(7, Qt::ControlModifier);
    EXPECT_EQ(selection(), (std::vector<qint64>{4, 1, 7}));
    click(1); // a press on a selected cell keeps the multiple selection
    EXPECT_EQ(selection(), (std::vector<qint64>{4, 1, 7}));
    // Ctrl on a selected cell removes it from the selection, but the cell still becomes the
    // anchor, as the next Shift press shows.
    click(4, Qt::ControlModifier);
    EXPECT_EQ(selection(), (std::vector<qint64>{1, 7}));
    click(5, Qt::ShiftModifier); // the anchor is 4, the last pressed cell
    EXPECT_EQ(selection(), (std::vector<qint64>{4, 5}));
    // One count per press: 1 after the plain press, 2 and 3 as Ctrl adds 1 and 7, 3 again for the
    // press on the selected 1, 2 when Ctrl removes 4, and 2 for the Shift range 4..5.
    EXPECT_EQ(selecting, (std::vector<int>{1, 2, 3, 3, 2, 2}));
    ASSERT_EQ(downs.size(), 6u);
    EXPECT_EQ(downs[1].mods, Qt::ControlModifier);
}

TEST_F(TrkViewTest, AShiftPressWithoutAnAnchorSelectsFromTheFirstCell)
{
    fill(12);
    click(4);
    // A point 3 pixels right of cell 0 lies in the spacing between cells, so the press clears the
    // selection and forgets the anchor.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(view.cellRectAt(0).right() + 3, 20));
    EXPECT_TRUE(selection().empty());
    EXPECT_EQ(view.anchor(), -1);
    click(5, Qt::ShiftModifier);
    // With no anchor, the range starts at position 0.
    EXPECT_EQ(selection(), (std::vector<qint64>{0, 1, 2, 3, 4, 5}));
}

TEST_F(TrkViewTest, ShiftCtrlPressOnASelectionArmsAReorderWithoutMouseDown)
{
    fill(12);
    click(1);
    downs.clear();
    selecting.clear();
    // Shift+Ctrl arms a reorder instead of selecting, so this press fires neither OnMouseDown nor
    // OnSelecting.
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, centre(4));
    EXPECT_TRUE(view.reorderArmed());
    EXPECT_TRUE(downs.empty());
    EXPECT_TRUE(selecting.empty());
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, centre(4));
    // Released without a move: no gap was marked, so nothing moved.
    EXPECT_EQ(view.ItemList.values(), (std::vector<qint64>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST_F(TrkViewTest, ReorderPutsTheSelectionAtTheGapAndKeepsIt)
{
    fill(9);
    click(6);
    click(1, Qt::ControlModifier); // selection 6, 1
    const auto shiftCtrl = Qt::ShiftModifier | Qt::ControlModifier;
    const QRect target = view.cellRectAt(3);
    // The press is on selected cell 6, and the move below is built by hand with the left button
    // held, so the view sees a drag.
    QTest::mousePress(view.viewport(), Qt::LeftButton, shiftCtrl, centre(6));
    QMouseEvent move(QEvent::MouseMove, QPointF(target.left() + 10, target.top() + 10),
                     view.viewport()->mapToGlobal(QPointF(target.left() + 10, target.top() + 10)), Qt::NoButton,
                     Qt::LeftButton, shiftCtrl);
    QCoreApplication::sendEvent(view.viewport(), &move);
    EXPECT_EQ(view.reorderGap(), 3); // left half of cell 3: before it
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, shiftCtrl, QPoint(target.left() + 10, target.top() + 10));
    // The selection 6, 1 is lifted out, leaving 0 2 3 4 5 7 8, and goes back in before 3 in
    // selection order.
    EXPECT_EQ(view.ItemList.values(), (std::vector<qint64>{0, 2, 6, 1, 3, 4, 5, 7, 8}));
    EXPECT_EQ(selection(), (std::vector<qint64>{6, 1}));
    EXPECT_FALSE(view.reorderArmed());
}

TEST_F(TrkViewTest, AReorderReleasedOutsideTheCellsChangesNothing)
{
    fill(9);
    click(6);
    const auto shiftCtrl = Qt::ShiftModifier | Qt::ControlModifier;
    QTest::mousePress(view.viewport(), Qt::LeftButton, shiftCtrl, centre(6));
    // The release point lies in the spacing right of cell 0, and no move marked a gap, so the
    // order stays as it was.
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, shiftCtrl, QPoint(view.cellRectAt(0).right() + 4, 20));
    EXPECT_EQ(view.ItemList.values(), (std::vector<qint64>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(TrkViewTest, AWheelMessageScrollsOneRowPitchWhateverItsDelta)
{
    fill(30);
    // Each event is built at 2,50 with the given vertical delta and sent straight to the target,
    // which is the viewport unless another is given.
    auto wheel = [this](int delta, QWidget* target = nullptr) {
        target = target ? target : view.viewport();
        QWheelEvent event(QPointF(2, 50), target->mapToGlobal(QPointF(2, 50)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(target, &event);
    };
    wheel(-240); // two notches down
    EXPECT_EQ(view.scrollPosition(), rowPitch());
    wheel(-360, view.verticalScrollBar()); // over the scroll bar: one row too, not Qt's three
    EXPECT_EQ(view.scrollPosition(), 2 * rowPitch());
    // Up on the bar, then down and up on the viewport: 2 - 1 + 1 - 1 leaves one pitch.
    wheel(120, view.verticalScrollBar());
    wheel(-120);
    wheel(120);
    EXPECT_EQ(view.scrollPosition(), rowPitch());
    // One pitch up from one pitch reaches 0, whatever the size of the delta.
    wheel(360);
    EXPECT_EQ(view.scrollPosition(), 0);

    // A second view holds one item in a view 250 pixels high; the content fits, so the wheel
    // leaves the position at 0 and the layout reports no scrolling.
    TrkView few;
    few.CellWidth = few.CellHeight = 100;
    few.resize(360, 250);
    few.ItemList.add(0);
    few.Relayout(true);
    QWheelEvent event(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(few.viewport(), &event);
    EXPECT_EQ(few.scrollPosition(), 0);
    EXPECT_FALSE(few.layout().scrolling);
}

TEST_F(TrkViewTest, TheBarsPageSizeIsOneMoreThanTheVisibleHeightAndATroughClickPagesByIt)
{
    fill(30);
    // The visible height is the widget height plus CellSpace less CellOffset. The bar's pageStep
    // is one more than that, yet a trough click moves the position by exactly visible, forward and
    // back.
    const int visible = view.height() + CellSpace - CellOffset;
    QScrollBar* bar = view.verticalScrollBar();
    EXPECT_EQ(bar->pageStep(), visible + 1);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(view.scrollPosition(), visible);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(view.scrollPosition(), 0);
}

TEST_F(TrkViewTest, APressOnAHalfVisibleCellScrollsItInAndPassesAPointOnIt)
{
    fill(30);
    const QRect half = view.cellRectAt(6); // row 2: top 230, mostly below the 250 pixel view
    ASSERT_LT(half.top(), 250);
    ASSERT_GT(half.bottom(), 250);
    // The y of 245 is inside the 250 pixel view, on the visible top part of cell 6.
    const QPoint pressed(half.left() + 5, 245);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, pressed);
    EXPECT_GT(view.scrollPosition(), 0);
    ASSERT_EQ(downs.size(), 1u);
    // The point passed to OnMouseDown is shifted up by the scroll the press caused, so in the new
    // layout it still hits cell 6.
    EXPECT_EQ(view.ItemAtPoint(downs[0].point), 6);
    EXPECT_EQ(downs[0].point.y(), 245 - view.scrollPosition());
    const QPoint gap(view.cellRectAt(0).right() + 4, 60);
    // A press in the spacing scrolls nothing, so its point arrives unchanged.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, gap);
    EXPECT_EQ(downs[1].point, gap);
}

TEST_F(TrkViewTest, RectangleSelectsWhatItCoversAndScrollsBelowTheView)
{
    fill(30);
    const QPoint start(5, 5);
    // The press at 5,5 is in the margin, on no cell; the move that follows with the button held
    // selects by rectangle.
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, start);
    QMouseEvent move(QEvent::MouseMove, QPointF(150, 150), view.viewport()->mapToGlobal(QPointF(150, 150)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &move);
    // The point 150,150 reaches into cells 0, 1, 3 and 4 of the three-column grid.
    EXPECT_EQ(selection(), (std::vector<qint64>{0, 1, 3, 4}));
    QMouseEvent below(QEvent::MouseMove, QPointF(150, 400), view.viewport()->mapToGlobal(QPointF(150, 400)),
                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &below);
    // Held below the view, the drag keeps scrolling on its own; QTRY polls until more than three
    // rows have passed.
    QTRY_VERIFY(view.scrollPosition() > 3 * rowPitch());
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, QPoint(150, 400));
    const int scrolled = view.scrollPosition();
    // The rectangle keeps its start in the content, so after the scroll it still holds 0 and
    // reaches down to 13.
    EXPECT_TRUE(view.SelectionList.contains(0));
    EXPECT_TRUE(view.SelectionList.contains(13));
    // A short wait after the release shows that the automatic scroll has stopped.
    QTest::qWait(40);
    EXPECT_EQ(view.scrollPosition(), scrolled); // released: no more scrolling
}

TEST_F(TrkViewTest, KeysMoveTheAnchorAndSelect)
{
    fill(12);
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Right); // no anchor, no selection: position 0 becomes the anchor only
    EXPECT_TRUE(selection().empty());
    EXPECT_EQ(view.anchor(), 0);
    QTest::keyClick(&view, Qt::Key_Right);
    EXPECT_EQ(selection(), std::vector<qint64>{1});
    // Shift+Down from anchor 1 moves one row of three, to 4, and selects the range 1..4.
    QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(selection(), (std::vector<qint64>{1, 2, 3, 4}));
    // Left goes from the moved end, 4, to 3, and a key without Shift replaces the selection.
    QTest::keyClick(&view, Qt::Key_Left);
    EXPECT_EQ(selection(), std::vector<qint64>{3});
    QTest::keyClick(&view, Qt::Key_Up);
    // Up from 3 reaches 0, and a second Up on the top row stays at 0.
    QTest::keyClick(&view, Qt::Key_Up);
    EXPECT_EQ(view.anchor(), 0);
    // End scrolls to the bottom but leaves the selection where it was.
    QTest::keyClick(&view, Qt::Key_End);
    EXPECT_EQ(view.scrollPosition(), view.layout().scrollMax);
    EXPECT_EQ(selection(), std::vector<qint64>{0});
    QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(view.scrollPosition(), 0);
    QTest::keyClick(&view, Qt::Key_Return);
    // Nine keys were sent, so there are nine events.
    EXPECT_EQ(selecting.size(), 9u); // every key ends with a selecting event
}

TEST_F(TrkViewTest, HotCellIsPaintedHotAndSelectedCellsSelected)
{
    fill(6);
    click(1);
    QMouseEvent move(QEvent::MouseMove, QPointF(centre(2)), view.viewport()->mapToGlobal(QPointF(centre(2))),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &move);
    // The move has no button held, so it only marks cell 2 as hot.
    EXPECT_EQ(view.hotCell(), 2);
    painted.clear();
    // repaint paints at once, so painted is filled before the checks run.
    view.viewport()->repaint();
    EXPECT_EQ(painted[1], svSelected);
    EXPECT_EQ(painted[2], svHot);
    EXPECT_EQ(painted[0], svNormal);
    QEvent leave(QEvent::Leave);
    // Leaving the viewport clears the hot cell.
    QCoreApplication::sendEvent(view.viewport(), &leave);
    EXPECT_EQ(view.hotCell(), -1);
}

TEST_F(TrkViewTest, OnlyTheRowsInViewArePaintedAndFirstVisibleFollowsTheScroll)
{
    fill(300);
    view.viewport()->repaint();
    EXPECT_EQ(painted.size(), 9u); // rows 0..2 reach into the 250 pixel view
    // Scrolling exactly ten row pitches puts row 10, which starts at position 30, at the top.
    view.verticalScrollBar()->setValue(10 * rowPitch());
    painted.clear();
    view.viewport()->repaint();
    EXPECT_EQ(view.firstVisible(), 30);
    // The map is ordered by position, so its first key is the lowest cell painted.
    EXPECT_EQ(painted.begin()->first, 30);
}

TEST_F(TrkViewTest, ClearViewEmptiesTheListsAndForgetsTheAnchor)
{
    fill(30);
    click(4);
    view.verticalScrollBar()->setValue(200);
    // One call resets items, selection, anchor and scroll together.
    view.ClearView();
    EXPECT_TRUE(view.ItemList.isEmpty());
    EXPECT_TRUE(view.SelectionList.isEmpty());
    EXPECT_EQ(view.anchor(), -1);
    EXPECT_EQ(view.scrollPosition(), 0);
    EXPECT_FALSE(view.layout().scrolling);
}

TEST_F(TrkViewTest, ScrollToItemPutsItsRowCellSpaceBelowTheTop)
{
    fill(30);
    view.ScrollToItem(7); // row 2
    // Row 2 starts CellOffset plus two pitches down the content, and the scroll stops CellSpace
    // short of that, so cell 6 in the same row sits CellSpace below the top.
    EXPECT_EQ(view.scrollPosition(), CellOffset + 2 * rowPitch() - CellSpace);
    EXPECT_EQ(view.cellRectAt(6).top(), CellSpace);
    // -1 names no item, so the position stays where it was.
    view.ScrollToItem(-1);
    EXPECT_EQ(view.scrollPosition(), CellOffset + 2 * rowPitch() - CellSpace);
    // Item 29 would need a scroll past scrollMax, so the position is clamped.
    view.ScrollToItem(29);
    EXPECT_EQ(view.scrollPosition(), view.layout().scrollMax); // clamped
}

} // namespace
} // namespace qm
