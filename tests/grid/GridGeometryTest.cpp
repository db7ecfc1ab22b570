/*
 * Checks the grid's layout arithmetic for 147 x 167 cells and a 17 pixel scroll bar: rounding of
 * visible rows, column count, bar and scroll range, page size, cell rectangles, hit testing and
 * the first visible position. Each case builds a layout through layoutFor, which can pass a
 * previous layout and whether to reset it, and then hands that layout with a scroll offset to the
 * other geometry functions.
 */
#include "grid/GridGeometry.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

GridLayout layoutFor(int cw, int ch, int cellW, int cellH, int n, bool reset = true, GridLayout previous = {})
{
    // The 17 is the scroll bar width, which ColumnsScrollBarAndRange expects back whenever the bar
    // shows.
    return computeGridLayout(GridInput{cw, ch, cellW, cellH, n, 17}, previous, reset);
}

TEST(GridGeometryTest, VisibleRowsRoundHalvesToEven)
{
    // Cell height plus spacing; the other tests take this row pitch as 177.
    const int pitch = 167 + CellSpace;
    struct Case {
        int clientHeight, rows;
    };
    for (const Case c : {Case{2 * pitch, 2}, Case{3 * pitch, 4}, Case{0, 0}, Case{pitch / 2, 1},
                         Case{pitch + pitch / 3, 2}, Case{5 * pitch, 6}})
        EXPECT_EQ(visibleRowsFor(c.clientHeight, pitch), c.rows) << c.clientHeight;
}

TEST(GridGeometryTest, ColumnsScrollBarAndRange)
{
    struct Case {
        int cw, ch, n;
        int columns;
        bool scrolling;
        int scrollMax;
        int columnWidth;
        int margin;
    };
    // Cells 147 x 167: column pitch 157, row pitch 177; client 524 x 312 as in the window at start.
    const Case cases[] = {
        {524, 312, 3, 3, false, 0, 174, 13},        // one row fits: no bar, three columns
        {524, 312, 6, 3, true, 364 - 312, 169, 11}, // two rows need 2 x 177 + 10 = 364 > 312
        {524, 312, 30, 3, true, 10 * 177 + 10 - 312, 169, 11},
        {100, 312, 5, 1, true, 5 * 177 + 10 - 312, 83, -32}, // narrower than a cell: centred, cut off
    };
    // With the bar the three columns share what the bar leaves: (524 - 17) / 3 = 169.
    for (const Case& c : cases) {
        const GridLayout l = layoutFor(c.cw, c.ch, 147, 167, c.n);
        EXPECT_EQ(l.columnCount, c.columns) << c.n;
        EXPECT_EQ(l.scrolling, c.scrolling) << c.n;
        EXPECT_EQ(l.scrollBarWidth, c.scrolling ? 17 : 0) << c.n;
        EXPECT_EQ(l.scrollMax, c.scrollMax) << c.n;
        EXPECT_EQ(l.columnWidth, c.columnWidth) << c.n;
        EXPECT_EQ(l.margin, c.margin) << c.n;
        EXPECT_EQ(l.rowPitch, 177);
        EXPECT_EQ(l.pageStep, 312);
    }
}

TEST(GridGeometryTest, ABarThatTakesAColumnAway)
{
    // 4 columns of pitch 157 need 628 + 20 = 648; with a 17 pixel bar only 3 remain.
    const GridLayout l = layoutFor(660, 300, 147, 167, 40);
    EXPECT_TRUE(l.scrolling);
    EXPECT_EQ(l.columnCount, 3);
    EXPECT_EQ(l.columnWidth, (660 - 17) / 3);
    // A client 2000 high holds both rows of the 8 items, so no bar shows and all four columns
    // stay.
    const GridLayout fits = layoutFor(660, 2000, 147, 167, 8);
    EXPECT_FALSE(fits.scrolling);
    EXPECT_EQ(fits.columnCount, 4);
}

TEST(GridGeometryTest, EmptyListKeepsCountsAndHidesTheBar)
{
    const GridLayout before = layoutFor(524, 312, 147, 167, 30);
    // The empty list keeps the earlier column and row counts though cells and height changed, yet
    // the row pitch follows the new cells: 71 + 10 = 81.
    const GridLayout empty = layoutFor(524, 600, 51, 71, 0, true, before);
    EXPECT_FALSE(empty.scrolling);
    EXPECT_EQ(empty.scrollMax, 0);
    EXPECT_EQ(empty.columnCount, before.columnCount);
    EXPECT_EQ(empty.visibleRows, before.visibleRows);
    EXPECT_EQ(empty.rowPitch, 81);
}

TEST(GridGeometryTest, PageSizeRule)
{
    const GridLayout big = layoutFor(524, 312, 147, 167, 30);
    EXPECT_EQ(big.pageSize, 313);
    // Fewer items: the content (187) is smaller than the previous page size (313).
    EXPECT_EQ(layoutFor(524, 312, 147, 167, 1, false, big).pageSize, 0);
    // With reset, the earlier 313 is kept despite the small content.
    EXPECT_EQ(layoutFor(524, 312, 147, 167, 1, true, big).pageSize, 313);
}

TEST(GridGeometryTest, CellRectanglesAndHits)
{
    const GridLayout l = layoutFor(524, 312, 147, 167, 30);
    const int s = 100;
    const QRect r4 = cellRect(l, 147, 167, 4, s);
    // Position 4 with three columns is column 1 of row 1: left is columnWidth + margin, top is
    // CellOffset plus one row pitch minus the scroll offset.
    EXPECT_EQ(r4, QRect(l.columnWidth + l.margin, CellOffset + 177 - s, 147, 167));
    struct Hit {
        QPoint point;
        int position;
    };
    const Hit hits[] = {
        {r4.topLeft(), 4},
        {QPoint(r4.left() + 147, r4.top() + 167), 4}, // Right and Bottom edges count
        {QPoint(r4.left() + 148, r4.top()), -1},      // the gap between columns
        {QPoint(r4.left(), r4.top() + 168), -1},      // the gap between rows
        {QPoint(r4.left(), r4.top() - 1), -1},
        {QPoint(5, 5), -1}, // margin above the first row, scrolled
        {QPoint(l.margin, CellOffset + 9 * 177 - s), 27},
        {QPoint(2 * l.columnWidth + l.margin, CellOffset + 10 * 177 - s), -1}, // past the last cell
    };
    // Position 27 is column 0 of row 9 (9 x 3); the last hit points at column 2 of row 10,
    // position 32, beyond the 30 items.
    for (const Hit& h : hits)
        EXPECT_EQ(itemAtPoint(l, 147, 167, 30, h.point, s), h.position) << h.point.x() << "," << h.point.y();
}

TEST(GridGeometryTest, NarrowGridHitsTheCentredCellAcrossItsWholeWidth)
{
    // Width 100 holds a single 147 wide cell, so the margin turns negative and the centred cell is
    // cut on both sides.
    const GridLayout l = layoutFor(100, 500, 147, 167, 3);
    EXPECT_EQ(l.columnCount, 1);
    EXPECT_LT(l.margin, 0);
    // Both x = 0 and margin + 147, the cell's right edge, still hit position 0.
    EXPECT_EQ(itemAtPoint(l, 147, 167, 3, QPoint(0, 20), 0), 0);
    EXPECT_EQ(itemAtPoint(l, 147, 167, 3, QPoint(l.margin + 147, 20), 0), 0);
}

TEST(GridGeometryTest, FirstVisibleIsTheFirstPositionOfTheTopRowInView)
{
    const GridLayout l = layoutFor(524, 312, 147, 167, 30);
    struct Case {
        int s, first;
    };
    // With three columns and pitch 177, offsets below 177 still show row 0; 177 brings row 1 to
    // the top at position 3, and 708 brings row 4 at position 12.
    for (const Case c : {Case{0, 0}, Case{176, 0}, Case{177, 3}, Case{177 * 4, 12}})
        EXPECT_EQ(firstVisibleFor(l, c.s), c.first) << c.s;
}

} // namespace
} // namespace qm
