/*
 * Checks the selection helpers behind the grid against fixed inputs: TIntList bounds and errors,
 * inclusive position ranges, rectangle hit testing on a GridLayout, moving a selection to a gap,
 * and the scroll that brings a cell into view. Each test compares a result with an expected vector
 * or scroll value, so the case tables pin the edge behaviour of each helper.
 */
#include "grid/GridSelection.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TIntList listOf(std::vector<qint64> values) { return TIntList(std::move(values)); }

TEST(TIntListTest, OutOfRangeRaisesListIndexError)
{
    TIntList list = listOf({4, 5});
    // add appends and returns the new item's index: the list held two items, so the result is 2.
    EXPECT_EQ(list.add(6), 2);
    EXPECT_EQ(list.indexOf(5), 1);
    EXPECT_EQ(list.indexOf(9), -1);
    // at(3) is past the end of three items; the error's exact text is pinned as well as its type.
    try {
        list.at(3);
        FAIL() << "no error raised";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "List index Error");
    }
    EXPECT_THROW(list.removeAt(-1), std::out_of_range);
    // Removing position 0 drops the 4, so 5 and 6 shift down and the count falls to 2.
    list.removeAt(0);
    EXPECT_EQ(list.values(), (std::vector<qint64>{5, 6}));
    EXPECT_EQ(list.count(), 2);
}

TEST(GridSelectionTest, RangesAreInPositionOrderEitherWay)
{
    const TIntList items = listOf({7, 3, 9, 1, 4});
    // Both ends are inclusive positions, and the result follows list order whichever end comes
    // first: positions 1..3 give 3, 9, 1.
    EXPECT_EQ(entriesOfRange(items, 1, 3), (std::vector<qint64>{3, 9, 1}));
    EXPECT_EQ(entriesOfRange(items, 3, 1), (std::vector<qint64>{3, 9, 1}));
    EXPECT_EQ(entriesOfRange(items, 0, 0), (std::vector<qint64>{7}));
}

TEST(GridSelectionTest, RectangleSelectsOverlappingCellsOnly)
{
    GridLayout l;
    l.rowPitch = 60;
    l.columnCount = 3;
    l.columnWidth = 70;
    l.margin = 10;
    // Cells 50 x 50: position p at x = (p % 3) * 70 + 10, y = 10 + (p / 3) * 60.
    const TIntList items = listOf({10, 11, 12, 13, 14, 15, 16});
    struct Case {
        QPoint a, b;
        std::vector<qint64> selected;
    };
    // Edges do not count as overlap: cell 0 spans x 10..60 and y 10..60, so a box from 55,30 to
    // 95,100 reaches columns 0 and 1 and rows 0 and 1, giving positions 0, 1, 3 and 4, while a box
    // ending at 10,10 only touches cell 0's corner.
    const Case cases[] = {
        {{0, 0}, {5, 5}, {}},                    // the margin only
        {{0, 0}, {11, 11}, {10}},                // one pixel of cell 0
        {{60, 0}, {60, 200}, {}},                // zero width
        {{55, 30}, {95, 100}, {10, 11, 13, 14}}, // spans a gap in both directions
        {{200, 130}, {0, 135}, {16}},            // corners in any order; row 2 has one cell
        {{0, 0}, {10, 10}, {}},                  // touches the corner without overlap
    };
    for (const Case& c : cases)
        EXPECT_EQ(entriesInRectangle(l, 50, 50, items, c.a, c.b), c.selected);
}

TEST(GridSelectionTest, ReorderMovesTheSelectionToTheGapInSelectionOrder)
{
    const TIntList items = listOf({0, 1, 2, 3, 4, 5});
    struct Case {
        std::vector<qint64> selection;
        int gap;
        std::vector<qint64> order;
    };
    // A gap g means before the item at position g, and 6 means past the end; the selection keeps
    // its own order. For {5, 0} at gap 3, removing 0 and 5 leaves 1 2 3 4, and 5, 0 go in before
    // 3. Gaps 2 and 3 on either side of item 2 leave the list unchanged.
    const Case cases[] = {
        {{4}, 1, {0, 4, 1, 2, 3, 5}},    {{1}, 5, {0, 2, 3, 4, 1, 5}},    {{5, 0}, 3, {1, 2, 5, 0, 3, 4}},
        {{2, 3}, 6, {0, 1, 4, 5, 2, 3}}, {{2, 3}, 0, {2, 3, 0, 1, 4, 5}}, {{2}, 2, {0, 1, 2, 3, 4, 5}},
        {{2}, 3, {0, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reorderedItems(items, listOf(c.selection), c.gap), c.order) << c.gap;
}

TEST(GridSelectionTest, ScrollingACellIntoView)
{
    struct Case {
        QRect cell;
        int s, clientHeight, scroll;
    };
    // In the last case the top rule alone would give 60, but the expected 271 comes from the
    // bottom rule, so the bottom edge wins when a cell is taller than the view.
    const Case cases[] = {
        {QRect(0, 20, 50, 50), 100, 300, 100},                       // in view: unchanged
        {QRect(0, -30, 50, 50), 100, 300, 60},                       // above: content top 70, less CellSpace
        {QRect(0, 280, 50, 50), 100, 300, 100 + 280 + 49 - 300 + 2}, // below: last row at the bottom
        {QRect(0, -30, 50, 500), 100, 300, 70 + 499 - 300 + 2},      // taller than the view: both rules
    };
    for (const Case& c : cases)
        EXPECT_EQ(scrollToShow(c.cell, c.s, c.clientHeight), c.scroll) << c.cell.top();
}

} // namespace
} // namespace qm
