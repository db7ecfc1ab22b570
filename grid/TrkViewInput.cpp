// Mouse, keyboard and wheel handling of the thumbnail grid: selection, scrolling and reordering.
#include "grid/GridSelection.h"
#include "grid/TrkView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace qm {

namespace {

// These tests look only at Shift and Control, so Alt or Meta held with them do not change the
// result.
bool shiftOnly(Qt::KeyboardModifiers m) { return (m & Qt::ShiftModifier) && !(m & Qt::ControlModifier); }
bool ctrlOnly(Qt::KeyboardModifiers m) { return (m & Qt::ControlModifier) && !(m & Qt::ShiftModifier); }
bool shiftCtrl(Qt::KeyboardModifiers m) { return (m & Qt::ShiftModifier) && (m & Qt::ControlModifier); }

} // namespace

void TrkView::mousePressEvent(QMouseEvent* event) { press(event, false); }

// Only the second press of a left double-click is kept from selecting; a right double-click acts
// as a plain press.
void TrkView::mouseDoubleClickEvent(QMouseEvent* event) { press(event, event->button() == Qt::LeftButton); }

void TrkView::press(QMouseEvent* event, bool secondOfDoubleClick)
{
    setFocus(Qt::MouseFocusReason);
    const Qt::KeyboardModifiers mods = event->modifiers();
    // Shift+Ctrl over an existing selection only arms reordering. The selection stays as it is,
    // and OnMouseDown is not raised.
    if (!SelectionList.isEmpty() && shiftCtrl(mods)) {
        // Armed; the gap comes with the first move.
        m_reorderArmed = true;
        m_gap = -1;
        return;
    }
    if (ItemList.isEmpty() || secondOfDoubleClick)
        return;
    const Qt::MouseButton button = event->button();
    QPoint point = event->position().toPoint();
    if (button == Qt::LeftButton || button == Qt::RightButton) {
        const int before = scrollPosition();
        applySelectionRules(ItemAtPoint(point), button, mods, point);
        viewport()->update();
        raiseSelecting();
        // Selecting can scroll the cell into view, so the point moves with it. A scroll from 0 to
        // 101 takes 101 from y.
        point.ry() -= scrollPosition() - before;
    }
    // Other buttons leave the selection alone but still reach OnMouseDown.
    if (OnMouseDown)
        OnMouseDown(button, mods, point.x(), point.y());
}

void TrkView::applySelectionRules(int p, Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint point)
{
    // A press on no cell clears the selection and the anchor. A left press also starts a
    // rectangle, whose start is kept in content coordinates so that it stays fixed while the timer
    // scrolls.
    if (p < 0) {
        SelectionList.clear();
        m_anchor = -1;
        if (button == Qt::LeftButton) {
            m_rectActive = true;
            m_rectStart = point + QPoint(0, scrollPosition());
            m_pointer = point;
            m_rectTimer.start();
        }
    } else {
        const qint64 entry = ItemList.at(p);
        if (shiftOnly(mods)) {
            // The range runs from the anchor, or from position 0 when there is none, and replaces
            // the selection.
            selectEntries(entriesOfRange(ItemList, m_anchor < 0 ? 0 : m_anchor, p));
        } else if (ctrlOnly(mods)) {
            const int at = SelectionList.indexOf(entry);
            if (at >= 0)
                SelectionList.removeAt(at);
            else
                SelectionList.add(entry);
        } else if (!shiftCtrl(mods) && !SelectionList.contains(entry)) {
            selectEntries({entry});
        }
        m_anchor = p;
        bringIntoView(p);
    }
    // Keyboard Shift ranges start here, so they continue from the last clicked cell.
    m_rangeStart = m_anchor;
}

void TrkView::selectEntries(const std::vector<qint64>& entries) { SelectionList.assign(entries); }

void TrkView::bringIntoView(int position) { setScroll(scrollToShow(cellRectAt(position), scrollPosition(), height())); }

void TrkView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const Qt::MouseButtons buttons = event->buttons();
    if (m_rectActive) {
        // Once the left button is no longer down, the next move ends the rectangle instead of
        // growing it.
        if (!(buttons & Qt::LeftButton)) {
            endRectangle();
        } else {
            m_pointer = point;
            updateRectangleSelection();
            return;
        }
    }
    // Shift+Ctrl with the left button down drags a reorder, and arms it even if the press did not.
    if (shiftCtrl(event->modifiers()) && (buttons & Qt::LeftButton)) {
        m_reorderArmed = true;
        markGap(point);
        return;
    }
    if (m_reorderArmed) {
        m_reorderArmed = false;
        m_gap = -1;
        viewport()->update();
    }
    setHot(ItemAtPoint(point));
}

void TrkView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_rectActive)
        endRectangle();
    if (m_reorderArmed)
        finishReorder(event->position().toPoint());
}

void TrkView::updateRectangleSelection()
{
    const QPoint end = m_pointer + QPoint(0, scrollPosition());
    selectEntries(entriesInRectangle(m_layout, CellWidth, CellHeight, ItemList, m_rectStart, end));
    viewport()->update();
    raiseSelecting();
}

void TrkView::rectangleTick()
{
    if (!m_rectActive)
        return;
    // Above or below the view the grid scrolls towards the pointer, faster the further away it is.
    const int h = viewport()->height();
    int delta = 0;
    // A pointer 20 pixels above the view scrolls by -11 on each 15 ms tick, and one 40 pixels
    // below it scrolls by 21.
    if (m_pointer.y() < 0)
        delta = m_pointer.y() / 2 - 1;
    else if (m_pointer.y() >= h)
        delta = (m_pointer.y() - h) / 2 + 1;
    if (delta != 0 && m_layout.scrolling)
        setScroll(scrollPosition() + delta);
    updateRectangleSelection();
}

void TrkView::endRectangle()
{
    m_rectTimer.stop();
    if (m_rectActive) {
        m_rectActive = false;
        viewport()->update();
    }
}

void TrkView::markGap(QPoint point)
{
    const int count = ItemList.count();
    int p = ItemAtPoint(point);
    int gap = -1;
    if (p >= 0) {
        const QRect r = cellRectAt(p);
        // Over a cell, the gap falls before it, or after it when the pointer is in the cell's
        // right half.
        gap = point.x() >= r.left() + CellWidth / 2 ? p + 1 : p;
    } else if (count > 0) {
        const QRect last = cellRectAt(count - 1);
        // Off the cells, only a point below the last row or right of the last cell gives the end
        // gap. Anywhere else the gap is -1 and no bar is shown.
        const bool beyondLast =
            point.y() > last.top() + CellHeight || (point.y() >= last.top() && point.x() > last.left() + CellWidth);
        if (beyondLast)
            gap = count;
    }
    if (gap != m_gap) {
        m_gap = gap;
        viewport()->update();
    }
}

void TrkView::finishReorder(QPoint point)
{
    // The reorder is applied only when the button is released over a cell with a gap marked;
    // otherwise nothing changes.
    const bool overCell = ItemAtPoint(point) >= 0;
    m_reorderArmed = false;
    if (overCell && m_gap >= 0)
        ItemList.assign(reorderedItems(ItemList, SelectionList, m_gap));
    m_gap = -1;
    viewport()->update();
}

void TrkView::wheelEvent(QWheelEvent* event)
{
    // The event is accepted even when it does nothing, and each event moves the grid by one row
    // whatever its size.
    event->accept();
    const int delta = event->angleDelta().y();
    if (!m_layout.scrolling || delta == 0)
        return;
    setScroll(scrollPosition() + (delta < 0 ? m_layout.rowPitch : -m_layout.rowPitch));
}

void TrkView::keyPressEvent(QKeyEvent* event)
{
    const int count = ItemList.count();
    if (count == 0) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const int key = event->key();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const int columns = std::max(1, m_layout.columnCount);
    int step = 0;
    switch (key) {
    case Qt::Key_Left:
        step = -1;
        break;
    case Qt::Key_Right:
        step = 1;
        break;
    case Qt::Key_Up:
        step = -columns;
        break;
    case Qt::Key_Down:
        step = columns;
        break;
    case Qt::Key_PageUp:
        // Paging, End and Ctrl+Home only scroll: the anchor and the selection stay. Plain Home
        // does nothing.
        setScroll(scrollPosition() - height());
        break;
    case Qt::Key_PageDown:
        setScroll(scrollPosition() + height());
        break;
    case Qt::Key_End:
        setScroll(m_layout.scrollMax);
        break;
    case Qt::Key_Home:
        if (event->modifiers() & Qt::ControlModifier)
            setScroll(0);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        break; // the grid's double-click event, which nobody handles
    default:
        // Keys that are not handled return before the repaint and OnSelecting below.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    if (step != 0) {
        // The first arrow with no anchor and nothing selected only places the anchor at 0, so
        // Right, Right selects position 1.
        if (m_anchor < 0 && SelectionList.isEmpty()) {
            m_anchor = 0;
            m_rangeStart = 0;
        } else {
            // After a rectangle selection the anchor is -1, so movement starts from position 0.
            if (m_anchor < 0)
                m_anchor = m_rangeStart = 0;
            // Because of the clamp, Down from the last row lands on the last item.
            m_anchor = std::clamp(m_anchor + step, 0, count - 1);
            if (shift)
                selectEntries(entriesOfRange(ItemList, m_rangeStart < 0 ? 0 : m_rangeStart, m_anchor));
            else
                selectEntries({ItemList.at(m_anchor)});
            // Without Shift the range start follows the anchor, so a later Shift range begins at
            // the cell moved to.
            if (!shift)
                m_rangeStart = m_anchor;
            bringIntoView(m_anchor);
        }
    }
    viewport()->update();
    raiseSelecting();
}

} // namespace qm
