/*
 * Times TrkView on a 1920 x 1080 view filled with the given number of items, scrolled halfway
 * down. It takes the median of repeated relayouts and of whole viewport renders, then prints how
 * many cells one render paints.
 */
#include "bench/GridBench.h"

#include "bench/Timing.h"
#include "grid/TrkView.h"

#include <QPainter>
#include <QScrollBar>

#include <cstdio>

namespace qm {

int runGridBench(int items)
{
    TrkView view;
    view.CellWidth = 31 + 20;
    view.CellHeight = 31 + 40;
    view.resize(1920, 1080);
    for (int i = 0; i < items; ++i)
        view.ItemList.add(i);
    int cells = 0;
    view.OnCellPaint = [&cells](QPainter& canvas, const QRect& cell, int, qint64, TsvItemState) {
        canvas.drawRect(cell.adjusted(0, 0, -1, -1));
        ++cells;
    };
    view.Relayout(true);
    view.verticalScrollBar()->setValue(view.layout().scrollMax / 2);
    // Each sample repeats the work, so that one sample is long enough for the clock.
    constexpr int repeats = 1000;
    // Each sample runs 1000 relayouts, so the median is divided back to the time of one call.
    const double relayoutMs = medianMs(21,
                                       [&] {
                                           for (int i = 0; i < repeats; ++i)
                                               view.Relayout(false);
                                       }) /
                              repeats;
    QImage target(view.viewport()->size(), QImage::Format_RGB32);
    const double paintMs = medianMs(21, [&] { view.viewport()->render(&target); });
    // The timed renders also counted cells, so the counter is reset and one more render counts a
    // single pass.
    cells = 0;
    view.viewport()->render(&target);
    std::printf("grid items=%d cells=%d relayout_ms=%.6f paint_ms=%.3f\n", items, cells, relayoutMs, paintMs);
    return 0;
}

} // namespace qm
