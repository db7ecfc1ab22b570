/*
 * Paints one thumbnail cell in layers. ItemPaintBasic fills the background for the selected and
 * hot states. paintThumbCell then centres the thumbnail above a 20-pixel caption strip, frames it
 * twice and draws the cached file-name caption. GenCellColors builds the palette both of them
 * read. The record's size and ready flag are read atomically, so painting can overlap the
 * thumbnail being filled in.
 */
#include "grid/CellPainting.h"

#include "thumbs/BitmapImage.h"
#include "thumbs/ThumbMath.h"

#include <QLinearGradient>
#include <QPainter>

namespace qm {

namespace {

// Colours are written as R, G, B.
QColor rgb(int r, int g, int b) { return QColor(r, g, b); }

// The one-pixel outline of the rectangle (left, top)-(right, bottom), right and bottom exclusive.
void frame(QPainter& canvas, int left, int top, int right, int bottom, const QColor& colour)
{
    // An empty or inverted rectangle draws nothing.
    if (right <= left || bottom <= top)
        return;
    canvas.fillRect(QRect(left, top, right - left, 1), colour);
    canvas.fillRect(QRect(left, bottom - 1, right - left, 1), colour);
    canvas.fillRect(QRect(left, top, 1, bottom - top), colour);
    canvas.fillRect(QRect(right - 1, top, 1, bottom - top), colour);
}

} // namespace

CellPalette GenCellColors()
{
    CellPalette p;
    p.selectedFocused = {rgb(153, 206, 253), rgb(239, 248, 253), rgb(196, 239, 252)};
    p.hot = {rgb(153, 222, 253), rgb(246, 251, 253), rgb(230, 245, 253)};
    p.selectedUnfocused = {rgb(217, 217, 217), rgb(251, 251, 252), rgb(233, 233, 234)};
    p.innerFocused = rgb(234, 243, 248);
    p.innerUnfocused = rgb(245, 245, 246);
    // Indices 0 and 1 (grid unfocused) reuse the unfocused selection outline; 2 is a plain grey
    // for a focused grid, and 3 is the focused selection outline.
    p.ThumbFrameColors = {p.selectedUnfocused.outline, p.selectedUnfocused.outline, rgb(181, 181, 181),
                          p.selectedFocused.outline};
    return p;
}

void ItemPaintBasic(QPainter& canvas, const QRect& cell, TsvItemState state, bool focused, const CellPalette& palette)
{
    canvas.setBrush(Qt::NoBrush);
    // Any other state keeps the grid's background; the brush is cleared first in every case.
    if (state != svSelected && state != svHot)
        return;
    // A hot cell uses the hot colours whether or not the grid has focus; only selection depends on
    // focus.
    const CellStateColours& colours = state == svSelected && focused ? palette.selectedFocused
                                      : state == svHot               ? palette.hot
                                                                     : palette.selectedUnfocused;
    const int left = cell.left(), top = cell.top();
    const int right = left + cell.width(), bottom = top + cell.height();
    QLinearGradient gradient(0, top, 0, bottom);
    gradient.setColorAt(0, colours.gradientTop);
    gradient.setColorAt(1, colours.gradientBottom);
    canvas.fillRect(QRect(left, top, cell.width(), cell.height()), gradient);
    frame(canvas, left, top, right, bottom, colours.outline);
    const QColor inner = focused ? palette.innerFocused : palette.innerUnfocused;
    // An open line down the left, along the bottom and up the right; none along the top.
    canvas.fillRect(QRect(left + 1, top + 2, 1, bottom - 2 - (top + 2)), inner);
    canvas.fillRect(QRect(left + 1, bottom - 2, right - 2 - (left + 1), 1), inner);
    canvas.fillRect(QRect(right - 2, top + 2, 1, bottom - 2 - (top + 2) + 1), inner);
    // The four outline corners are repainted in the inner colour.
    for (const QPoint corner :
         {QPoint(left, top), QPoint(left, bottom - 1), QPoint(right - 1, top), QPoint(right - 1, bottom - 1)})
        canvas.fillRect(QRect(corner, QSize(1, 1)), inner);
}

void paintThumbCell(QPainter& canvas, const QRect& cell, qint64 idx, const TThumbData& entry, TsvItemState state,
                    const CellPaintContext& context, const std::function<const Bitmap24*()>& displayBitmap)
{
    const QSize fit = FitInBox(entry.ThumbWidth.load(std::memory_order_relaxed),
                               entry.ThumbHeight.load(std::memory_order_relaxed), context.thumbSize, context.thumbSize);
    ItemPaintBasic(canvas, cell, state, context.focused, *context.palette);
    const int x = cell.left() + (cell.width() - fit.width()) / 2;
    // Centred in the cell, then raised 10 pixels, half the caption strip: a 120 by 90 picture in a
    // 160 by 180 cell lands at left+20, top+35.
    const int y = cell.top() + (cell.height() - fit.height()) / 2 - 10;
    // HasThumb first (acquire): a stream seen through it is complete.
    if (entry.HasThumb.load(std::memory_order_acquire) && entry.ThumbStream) {
        if (const Bitmap24* bitmap = displayBitmap())
            drawBitmap(canvas, x, y, *bitmap);
    }
    const int frameIndex = (context.focused ? 2 : 0) + (state == svSelected ? 1 : 0);
    // Both frames are drawn even when no bitmap is shown, so a cell without a thumbnail still
    // outlines its place.
    frame(canvas, x - 2, y - 2, x + fit.width() + 2, y + fit.height() + 2,
          context.palette->ThumbFrameColors[frameIndex]);
    frame(canvas, x - 1, y - 1, x + fit.width() + 1, y + fit.height() + 1, Qt::white);

    // The name, one line centred in the 20-pixel strip at the bottom, cut with an ellipsis.
    const QStaticText& caption = context.captions->caption(idx, entry.FileName, cell.width(), canvas.font());
    const QSizeF size = caption.size();
    canvas.setPen(Qt::black);
    canvas.drawStaticText(QPointF(cell.left() + (cell.width() - size.width()) / 2,
                                  cell.top() + cell.height() - 20 + (20 - size.height()) / 2),
                          caption);
}

} // namespace qm
