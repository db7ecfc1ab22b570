#pragma once
// The thumbnail grid: one fixed-size cell per item in rows and columns, scrolled vertically.
// It lays out, scrolls, selects and reorders; the program paints each cell through OnCellPaint.
#include "grid/GridGeometry.h"
#include "grid/TIntList.h"
#include "grid/TsvItemState.h"

#include <QAbstractScrollArea>
#include <QTimer>

#include <atomic>
#include <functional>

namespace qm {

class TrkView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TrkView(QWidget* parent = nullptr);

    // Catalogue indices in display order, one per cell; and those of the selected cells.
    TIntList ItemList;
    TIntList SelectionList;

    // Plain settings: they take effect at the next Relayout.
    int CellWidth = 0;
    int CellHeight = 150;
    QColor Color;                  // background between and around the cells
    QColor ColorSel{51, 153, 255}; // the selection rectangle

    std::function<void(int count)> OnSelecting;
    std::function<void(QPainter& canvas, const QRect& cell, int idxA, qint64 idx, TsvItemState state)> OnCellPaint;
    std::function<void(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)> OnMouseDown;

    void Relayout(bool reset);
    void ScrollToItem(int position);
    int ItemAtPoint(QPoint point) const;
    void ClearView();
    // Starts a drag-and-drop with the grid as its source; returns when it is dropped or cancelled.
    void beginDrag();
    static const QString DragMimeType;

    // The numbers another thread may read while the grid is in use: each one whole value, relaxed.
    int itemCount() const { return ItemList.count(); }
    int firstVisible() const { return m_firstVisible.load(std::memory_order_relaxed); }
    int columnCount() const { return m_columnCount.load(std::memory_order_relaxed); }
    int visibleRows() const { return m_visibleRows.load(std::memory_order_relaxed); }
    void setFirstVisible(int position) { m_firstVisible.store(position, std::memory_order_relaxed); }

    const GridLayout& layout() const { return m_layout; }
    int scrollPosition() const;
    QRect cellRectAt(int position) const;
    int hotCell() const { return m_hot; }
    int anchor() const { return m_anchor; }
    bool reorderArmed() const { return m_reorderArmed; }
    int reorderGap() const { return m_gap; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void press(QMouseEvent* event, bool secondOfDoubleClick);
    void applySelectionRules(int p, Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint point);
    void bringIntoView(int position);
    void setScroll(int s);
    void selectEntries(const std::vector<qint64>& entries);
    void updateRectangleSelection();
    void rectangleTick();
    void endRectangle();
    void markGap(QPoint point);
    void finishReorder(QPoint point);
    void setHot(int position);
    void raiseSelecting();
    void paintOverlays(QPainter& painter);

    GridLayout m_layout;
    std::atomic<int> m_firstVisible{0};
    std::atomic<int> m_columnCount{0};
    std::atomic<int> m_visibleRows{0};

    int m_anchor = -1;
    int m_rangeStart = -1;
    int m_hot = -1;

    bool m_rectActive = false;
    QPoint m_rectStart; // content coordinates
    QPoint m_pointer;   // client coordinates, last seen while the rectangle is dragged
    QTimer m_rectTimer;

    bool m_reorderArmed = false;
    int m_gap = -1;
};

} // namespace qm
