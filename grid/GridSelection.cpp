/*
 * Computes selection and scrolling results from positions and the layout alone. Ranges and
 * rectangles give the entries to select, reorderedItems gives the item order after a move, and
 * scrollToShow gives the scroll position that shows a cell. Nothing is changed in place; callers
 * assign the results.
 */
#include "grid/GridSelection.h"

#include <algorithm>

namespace qm {

std::vector<qint64> entriesOfRange(const TIntList& items, int from, int to)
{
    std::vector<qint64> entries;
    // The clamping keeps at() in range: from 5 to 2 in a 4-item list gives positions 2..3, and a
    // range lying wholly outside the list gives nothing.
    const int first = std::max(0, std::min(from, to));
    const int last = std::min(items.count() - 1, std::max(from, to));
    for (int p = first; p <= last; ++p)
        entries.push_back(items.at(p));
    return entries;
}

std::vector<qint64> entriesInRectangle(const GridLayout& layout, int cellWidth, int cellHeight, const TIntList& items,
                                       QPoint a, QPoint b)
{
    std::vector<qint64> entries;
    const int left = std::min(a.x(), b.x()), right = std::max(a.x(), b.x());
    const int top = std::min(a.y(), b.y()), bottom = std::max(a.y(), b.y());
    if (left == right || top == bottom || layout.rowPitch <= 0)
        return entries;
    const int columns = std::max(1, layout.columnCount);
    // Only the rows that the rectangle crosses can hold overlapping cells.
    const int firstRow = std::max(0, (top - CellOffset - cellHeight) / layout.rowPitch);
    const int lastRow = std::max(0, (bottom - CellOffset) / layout.rowPitch);
    const int count = items.count();
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int c = 0; c < columns; ++c) {
            const int p = row * columns + c;
            if (p >= count)
                return entries;
            const QRect r = cellRect(layout, cellWidth, cellHeight, p, 0);
            const int cellRight = r.left() + cellWidth, cellBottom = r.top() + cellHeight;
            // The overlap is strict, so a rectangle that only touches a cell's edge does not
            // select it.
            if (std::max(left, r.left()) < std::min(right, cellRight) &&
                std::max(top, r.top()) < std::min(bottom, cellBottom))
                entries.push_back(items.at(p));
        }
    }
    return entries;
}

std::vector<qint64> reorderedItems(const TIntList& items, const TIntList& selection, int gap)
{
    std::vector<qint64> kept;
    int insertAt = 0;
    const int count = items.count();
    for (int p = 0; p < count; ++p) {
        const qint64 entry = items.at(p);
        if (selection.contains(entry))
            continue;
        // insertAt counts the kept entries before the gap. Items A,B,C,D with selection D,A and
        // gap 2 keep B,C with insertAt 1, giving B,D,A,C.
        if (p < gap)
            ++insertAt;
        kept.push_back(entry);
    }
    const std::vector<qint64>& moved = selection.values();
    kept.insert(kept.begin() + insertAt, moved.begin(), moved.end());
    return kept;
}

int scrollToShow(QRect clientRect, int s, int clientHeight)
{
    int scroll = s;
    if (clientRect.top() < 0)
        scroll = clientRect.top() + s - CellSpace;
    const int lastRow = clientRect.top() + clientRect.height() - 1 + (s - scroll);
    // With s 0, a cell top of 350, a height of 150 and a view of 400, lastRow is 499 and the
    // scroll becomes 101, which puts the cell's bottom at 398.
    if (lastRow >= clientHeight)
        scroll = lastRow + scroll - clientHeight + 2;
    return scroll;
}

} // namespace qm
