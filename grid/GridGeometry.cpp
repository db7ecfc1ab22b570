/*
 * Works out the grid's columns, pitches and scrolling from the client size and the item count. It
 * then maps between item indices, cell rectangles and points using that layout and a scroll offset
 * s. cellRect, itemAtPoint and firstVisibleFor all read the columnCount, columnWidth, margin and
 * rowPitch that computeGridLayout fills.
 */
#include "grid/GridGeometry.h"

#include <algorithm>
#include <cmath>

namespace qm {

namespace {

// Rounds up for positive operands: ceilDiv(7, 3) is 3.
int ceilDiv(int a, int b) { return (a + b - 1) / b; }

} // namespace

// Adds half a row before rounding, so 450 pixels over a 200-pixel pitch gives 2.75 and 3 rows,
// counting a partly shown row.
int visibleRowsFor(int clientHeight, int rowPitch)
{
    if (rowPitch <= 0)
        return 0;
    // nearbyint rounds in the default mode, to nearest with ties to even.
    return static_cast<int>(std::nearbyint(static_cast<double>(clientHeight) / rowPitch + 0.5));
}

GridLayout computeGridLayout(const GridInput& in, const GridLayout& previous, bool reset)
{
    GridLayout out = previous;
    out.rowPitch = in.cellHeight + CellSpace;
    const int columnPitch = in.cellWidth + CellSpace;
    // With no items only the scrolling fields and rowPitch change; every other field keeps its
    // previous value.
    if (in.itemCount <= 0) {
        out.scrolling = false;
        out.scrollBarWidth = 0;
        out.scrollMax = 0;
        return out;
    }
    // The bar is first decided from the column count without it. The columns are then recounted
    // with the bar's width taken off, and scrolling is decided again, because fewer columns can
    // mean more rows.
    const int columnsWithoutBar = std::max(1, (in.clientWidth - 2 * CellOffset) / columnPitch);
    const int visibleHeight = in.clientHeight + CellSpace - CellOffset;
    const bool barNeeded = visibleHeight < ceilDiv(in.itemCount, columnsWithoutBar) * out.rowPitch + CellOffset;

    const int barWidth = barNeeded ? in.scrollBarExtent : 0;
    out.columnCount = std::max(1, (in.clientWidth - 2 * CellOffset - barWidth) / columnPitch);

    const int contentHeight = ceilDiv(in.itemCount, out.columnCount) * out.rowPitch + CellOffset;
    out.scrolling = visibleHeight < contentHeight;
    out.scrollBarWidth = out.scrolling ? in.scrollBarExtent : 0;
    out.scrollMax = out.scrolling ? contentHeight - visibleHeight : 0;
    out.pageStep = visibleHeight;
    // pageSize drops to 0 when the content has shrunk below the previous page size, unless reset
    // is set.
    out.pageSize = (!reset && contentHeight < previous.pageSize) ? 0 : visibleHeight + 1;

    out.columnWidth = (in.clientWidth - out.scrollBarWidth) / out.columnCount;
    // A column narrower than the cell gives a negative margin, and the cells spill over their
    // neighbours.
    out.margin = (out.columnWidth - in.cellWidth) / 2;
    out.visibleRows = visibleRowsFor(in.clientHeight, out.rowPitch);
    return out;
}

QRect cellRect(const GridLayout& layout, int cellWidth, int cellHeight, int p, int s)
{
    const int columns = std::max(1, layout.columnCount);
    // With 3 columns, p 7 sits in column 1 of row 2.
    const int left = (p % columns) * layout.columnWidth + layout.margin;
    const int top = CellOffset + (p / columns) * layout.rowPitch - s;
    return QRect(left, top, cellWidth, cellHeight);
}

int itemAtPoint(const GridLayout& layout, int cellWidth, int cellHeight, int itemCount, QPoint point, int s)
{
    if (itemCount <= 0 || layout.columnWidth <= 0 || layout.rowPitch <= 0)
        return -1;
    const int columns = std::max(1, layout.columnCount);
    const int contentY = point.y() + s - CellOffset;
    if (contentY < 0)
        return -1;
    const int row = contentY / layout.rowPitch;
    const int x = point.x() - layout.margin;
    // A point left of the margin gives column -1, so only column 0 is tested.
    const int column = x < 0 ? -1 : x / layout.columnWidth;
    // Cells may spill over their column when it is narrower than a cell; test the neighbours too.
    for (int c = std::max(0, column - 1); c <= std::min(columns - 1, column + 1); ++c) {
        const int p = row * columns + c;
        if (p >= itemCount)
            continue;
        const QRect r = cellRect(layout, cellWidth, cellHeight, p, s);
        // Edges included: Right and Bottom (one past the last pixel) still hit.
        if (point.x() >= r.left() && point.x() <= r.left() + cellWidth && point.y() >= r.top() &&
            point.y() <= r.top() + cellHeight)
            return p;
    }
    return -1;
}

int firstVisibleFor(const GridLayout& layout, int s)
{
    if (layout.rowPitch <= 0)
        return 0;
    // The offset counts only while the grid scrolls; the row found, times the column count, is the
    // first index of that row.
    const int scroll = layout.scrolling ? s : 0;
    return ((scroll + CellSpace - CellOffset) / layout.rowPitch) * std::max(1, layout.columnCount);
}

} // namespace qm
