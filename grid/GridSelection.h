#pragma once
// Selection and reordering rules of the grid, as pure functions over positions and item lists.
#include "grid/GridGeometry.h"
#include "grid/TIntList.h"

#include <vector>

namespace qm {

// The entries of positions from..to (either order, both included), in position order.
std::vector<qint64> entriesOfRange(const TIntList& items, int from, int to);

// Entries of every cell whose rectangle overlaps the content rectangle spanned by corners a and b, in
// position order. Content coordinates: client coordinates at scroll position 0. A rectangle of zero
// width or height selects nothing.
std::vector<qint64> entriesInRectangle(const GridLayout& layout, int cellWidth, int cellHeight, const TIntList& items,
                                       QPoint a, QPoint b);

// The item order after moving the selected entries to the gap before position gap (0 .. count):
// the selected entries leave their places and come back, in selection order, at the gap.
std::vector<qint64> reorderedItems(const TIntList& items, const TIntList& selection, int gap);

// Scroll position that brings the cell at clientRect (for scroll position s) into a view of height
// clientHeight: a cell above the view goes to the top, less CellSpace; one below it to the bottom.
// The caller clamps the result to the scroll range.
int scrollToShow(QRect clientRect, int s, int clientHeight);

} // namespace qm
