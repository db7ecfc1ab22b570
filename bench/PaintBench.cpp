/*
 * Times painting a 1920 x 1080 TrkView grid whose cells draw thumbnails through paintThumbCell,
 * with a DisplayCache sized for that screen. Every catalogue record becomes one item. The paint
 * callback notes where each bitmap lands, so the last frame's bitmaps can later be drawn alone as
 * the floor. One frame is timed cold, a pass over every scroll place warms the cache, and then 60
 * frames give the median frame time. Each frame scrolls one row further, within a cycle no longer
 * than the rows the cache can hold.
 */
#include "bench/PaintBench.h"

#include "app/DisplayCacheLimit.h"
#include "bench/BenchCatalogue.h"
#include "bench/Timing.h"
#include "grid/CellPainting.h"
#include "grid/TrkView.h"
#include "platform/SystemClock.h"
#include "thumbs/BitmapImage.h"
#include "thumbs/DisplayCache.h"

#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>

namespace qm {

int runPaintBench(const QByteArray& folder, int size)
{
    BenchCatalogue catalogue = scanForBench(folder);
    buildAllThumbnails(catalogue);
    JpegCodec displayJpeg;
    SystemClock clock;
    DisplayCache cache(catalogue.records, displayJpeg, clock, displayCacheLimitFor(QSize(1920, 1080)));
    const CellPalette palette = GenCellColors();
    CaptionCache captions;
    const CellPaintContext context{false, size, &palette, &captions};

    TrkView view;
    view.resize(1920, 1080);
    // Each cell is 20 pixels wider and 40 taller than the thumbnail size.
    view.CellWidth = size + 20;
    view.CellHeight = size + 40;
    for (size_t i = 0; i < catalogue.records.size(); ++i)
        view.ItemList.add(static_cast<qint64>(i));
    view.Relayout(true);
    std::vector<std::pair<QPoint, const Bitmap24*>> drawn; // what the last frame drew, for the floor
    view.OnCellPaint = [&](QPainter& canvas, const QRect& cell, int, qint64 idx, TsvItemState state) {
        const TThumbData& entry = *catalogue.records[static_cast<size_t>(idx)];
        paintThumbCell(canvas, cell, idx, entry, state, context, [&]() -> const Bitmap24* {
            const Bitmap24* bitmap = cache.DisplayBitmap(static_cast<int>(idx), size);
            // Only cells that got a bitmap are noted, at a point centred in the cell and 10 pixels
            // above its middle; the floor pass draws each bitmap there.
            if (bitmap)
                drawn.emplace_back(QPoint(cell.left() + (cell.width() - bitmap->width()) / 2,
                                          cell.top() + (cell.height() - bitmap->height()) / 2 - 10),
                                   bitmap);
            return bitmap;
        });
    };
    QImage target(view.viewport()->size(), QImage::Format_RGB32);
    QScrollBar* bar = view.verticalScrollBar();
    const int rowPitch = view.layout().rowPitch;
    // The frames scroll down one row at a time and start over, within as many rows as the cache
    // holds at once, so that a warm cache stays warm.
    const int bitmapBytes = std::max(1, size * size * 3 * 3 / 4);
    const int rowsCached = cache.DisplayCacheLimit() / bitmapBytes / std::max(1, view.columnCount());
    // Rows the cache holds, minus the visible rows and one spare, capped by the scroll range in
    // rows and never below 1. For example, 20 cached rows with 6 visible give a cycle of 13.
    const int cycle = std::max(1, std::min(rowsCached - view.visibleRows() - 1, view.layout().scrollMax / rowPitch));
    int frame = 0;
    auto nextFrame = [&] {
        drawn.clear();
        bar->setValue((frame++ % cycle) * rowPitch);
        view.viewport()->render(&target);
    };
    // A single frame before any warming, so its bitmaps come from a cold cache.
    const double coldMs = medianMs(1, nextFrame);
    const int frames = 60;
    for (int i = 0; i < cycle; ++i)
        nextFrame(); // warms the cache for every scroll place the timed frames visit
    // Restarting the count makes the timed frames visit the same scroll places the warming pass
    // just filled.
    frame = 0;
    const double frameMs = medianMs(frames, nextFrame);
    // Kept from the last timed frame, because the floor pass below redraws exactly those bitmaps.
    const auto lastDrawn = drawn;
    QImage floorTarget(target.size(), QImage::Format_RGB32);
    const double floorMs = medianMs(frames, [&] {
        floorTarget.fill(Qt::white);
        QPainter painter(&floorTarget);
        for (const auto& [at, bitmap] : lastDrawn)
            drawBitmap(painter, at.x(), at.y(), *bitmap);
    });
    std::printf("paint size=%d cells=%zu rows_scrolled=%d frame_ms=%.3f floor_ms=%.3f cold_frame_ms=%.2f\n", size,
                lastDrawn.size(), cycle, frameMs, floorMs, coldMs);
    return 0;
}

} // namespace qm
