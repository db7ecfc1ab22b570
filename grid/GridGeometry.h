#pragma once
// The grid's layout arithmetic: columns, rows in view, scroll range and cell rectangles.
// Pure functions of the client size, the cell size and the item count; no widget involved.
#include <QPoint>
#include <QRect>

namespace qm {

inline constexpr int CellOffset = 10; // margin above the first row, and left/right when counting columns
inline constexpr int CellSpace = 10;  // gap between rows, added to the cell width when counting columns

struct GridLayout {
    int rowPitch = 0;
    int columnCount = 0;
    int visibleRows = 0;
    bool scrolling = false; // the vertical scroll bar is shown exactly then
    int scrollBarWidth = 0; // width taken by the scroll bar: its extent while shown, else 0
    int scrollMax = 0;      // the scroll range is 0 .. scrollMax
    int pageStep = 0;       // visible height: the scroll step of a page
    int pageSize = 0;       // the scroll bar's page size
    int columnWidth = 0;
    int margin = 0; // left offset of a cell in its column; negative when the column is narrower
};

struct GridInput {
    int clientWidth = 0;
    int clientHeight = 0;
    int cellWidth = 0;
    int cellHeight = 0;
    int itemCount = 0;
    int scrollBarExtent = 0;
};

// Lays the grid out. With no items only rowPitch changes and the scroll bar goes; the column and row
// counts keep the previous layout's values. reset chooses the page-size rule.
GridLayout computeGridLayout(const GridInput& in, const GridLayout& previous, bool reset);

// Halves go to the even neighbour.
int visibleRowsFor(int clientHeight, int rowPitch);

// The rectangle of position p in client coordinates, for scroll position s.
QRect cellRect(const GridLayout& layout, int cellWidth, int cellHeight, int p, int s);

// Position of the cell whose rectangle holds the point (edges included), or -1.
int itemAtPoint(const GridLayout& layout, int cellWidth, int cellHeight, int itemCount, QPoint point, int s);

// First position of the first row at least partly in view.
int firstVisibleFor(const GridLayout& layout, int s);

} // namespace qm
