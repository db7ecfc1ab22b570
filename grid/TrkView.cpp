#include "grid/TrkView.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QStyle>
#include <QThread>
#include <QWheelEvent>

#include <algorithm>

namespace qm {

TrkView::TrkView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::ClickFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setMouseTracking(true);
    // Every paint fills the whole viewport, so Qt need not erase first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_NoSystemBackground);
    Color = palette().color(QPalette::Base);
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(11);
    setFont(font);
    m_rectTimer.setInterval(15);
    connect(&m_rectTimer, &QTimer::timeout, this, &TrkView::rectangleTick);
    // Qt's scroll bar takes its page step as the size of its thumb as well; a click in its trough
    // still pages by the visible height, and the wheel over it scrolls one row as over the cells.
    verticalScrollBar()->installEventFilter(this);
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this](int action) {
        if (action == QAbstractSlider::SliderPageStepAdd || action == QAbstractSlider::SliderPageStepSub) {
            const int step = action == QAbstractSlider::SliderPageStepAdd ? m_layout.pageStep : -m_layout.pageStep;
            verticalScrollBar()->setSliderPosition(std::clamp(scrollPosition() + step, 0, m_layout.scrollMax));
        }
    });
}

bool TrkView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == verticalScrollBar() && event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

int TrkView::scrollPosition() const { return m_layout.scrolling ? verticalScrollBar()->value() : 0; }

QRect TrkView::cellRectAt(int position) const
{
    return cellRect(m_layout, CellWidth, CellHeight, position, scrollPosition());
}

int TrkView::ItemAtPoint(QPoint point) const
{
    return itemAtPoint(m_layout, CellWidth, CellHeight, ItemList.count(), point, scrollPosition());
}

void TrkView::Relayout(bool reset)
{
    Q_ASSERT(QThread::currentThread() == thread());
    GridInput in;
    in.clientWidth = width();
    in.clientHeight = height();
    in.cellWidth = CellWidth;
    in.cellHeight = CellHeight;
    in.itemCount = ItemList.count();
    in.scrollBarExtent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    m_layout = computeGridLayout(in, m_layout, reset);
    m_columnCount.store(m_layout.columnCount, std::memory_order_relaxed);
    m_visibleRows.store(m_layout.visibleRows, std::memory_order_relaxed);

    QScrollBar* bar = verticalScrollBar();
    const QSignalBlocker blocker(bar);
    bar->setRange(0, m_layout.scrollMax);
    bar->setSingleStep(std::max(1, m_layout.rowPitch));
    bar->setPageStep(m_layout.pageSize);
    setVerticalScrollBarPolicy(m_layout.scrolling ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    viewport()->update();
}

void TrkView::ScrollToItem(int position)
{
    Relayout(false);
    if (position >= 0) {
        const int columns = std::max(1, m_layout.columnCount);
        setScroll(CellOffset + (position / columns) * m_layout.rowPitch - CellSpace);
    }
    viewport()->update();
}

void TrkView::ClearView()
{
    ItemList.clear();
    SelectionList.clear();
    verticalScrollBar()->setValue(0);
    Relayout(true);
    m_anchor = -1;
    m_rangeStart = -1;
    m_hot = -1;
    endRectangle();
    m_reorderArmed = false;
    m_gap = -1;
    viewport()->update();
}

const QString TrkView::DragMimeType = QStringLiteral("application/x-quillmere-grid-selection");

void TrkView::beginDrag()
{
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    // The target reads the selection from the grid itself; the type only names the source.
    data->setData(DragMimeType, QByteArray());
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);
    drag->deleteLater();
    endRectangle();
}

void TrkView::setScroll(int s) { verticalScrollBar()->setValue(std::clamp(s, 0, m_layout.scrollMax)); }

void TrkView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    Relayout(false);
}

void TrkView::scrollContentsBy(int, int) { viewport()->update(); }

void TrkView::paintEvent(QPaintEvent*)
{
    // Qt paints widgets into the window's off-screen backing store and copies that to the screen in
    // one piece, so this painter already draws off screen: nothing flickers and nothing is erased.
    QPainter canvas(viewport());
    const QSize size = viewport()->size();
    canvas.fillRect(QRect(QPoint(), size), Color);
    const int s = scrollPosition();
    const int first = firstVisibleFor(m_layout, s);
    m_firstVisible.store(first, std::memory_order_relaxed);
    // The canvas carries the grid's font; each cell sets the pen and brush it draws with.
    canvas.setFont(font());
    const int count = ItemList.count();
    const int columns = std::max(1, m_layout.columnCount);
    for (int p = first; p < count; ++p) {
        const QRect cell = cellRect(m_layout, CellWidth, CellHeight, p, s);
        if (p % columns == 0 && cell.top() >= size.height())
            break;
        if (cell.top() + CellHeight <= 0 || !OnCellPaint)
            continue;
        const qint64 entry = ItemList.at(p);
        const TsvItemState state = p == m_hot ? svHot : (SelectionList.contains(entry) ? svSelected : svNormal);
        OnCellPaint(canvas, cell, p, entry, state);
    }
    paintOverlays(canvas);
}

void TrkView::paintOverlays(QPainter& painter)
{
    const int s = scrollPosition();
    if (m_rectActive) {
        const QPoint end = m_pointer + QPoint(0, s);
        QRect r = QRect(m_rectStart, end).normalized().translated(0, -s);
        QColor tint = ColorSel;
        tint.setAlpha(64);
        painter.fillRect(r, tint);
        painter.setPen(ColorSel);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    }
    if (m_reorderArmed && m_gap >= 0 && ItemList.count() > 0) {
        // The bar stands left of cell m_gap, or right of the cell before it when the gap ends a row
        // or the list.
        const int columns = std::max(1, m_layout.columnCount);
        const bool rightOfPrevious = m_gap > 0 && (m_gap % columns == 0 || m_gap >= ItemList.count());
        const QRect cell = cellRectAt(rightOfPrevious ? m_gap - 1 : m_gap);
        const int spaceBetween = std::max(2, m_layout.columnWidth - CellWidth);
        const int x = rightOfPrevious ? cell.left() + CellWidth + spaceBetween / 2 : cell.left() - spaceBetween / 2;
        painter.fillRect(QRect(x - 1, cell.top() + CellHeight / 4, 3, CellHeight / 2), Qt::black);
    }
}

bool TrkView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Leave)
        setHot(-1);
    return QAbstractScrollArea::viewportEvent(event);
}

void TrkView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void TrkView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void TrkView::setHot(int position)
{
    if (position == m_hot)
        return;
    m_hot = position;
    viewport()->update();
}

void TrkView::raiseSelecting()
{
    if (OnSelecting)
        OnSelecting(SelectionList.count());
}

} // namespace qm
