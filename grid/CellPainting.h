#pragma once
// How a thumbnail cell is painted: the state background and frame, the thumbnail centred above the
// caption strip with its two frames, and the file name. Draws on any QPainter; reads no file.
#include "catalogue/TThumbData.h"
#include "grid/CaptionCache.h"
#include "grid/TsvItemState.h"
#include "jpeg/Bitmap24.h"

#include <QColor>
#include <QRect>

#include <array>
#include <functional>

class QPainter;

namespace qm {

struct CellStateColours {
    QColor outline, gradientTop, gradientBottom;
};

struct CellPalette {
    CellStateColours selectedFocused;
    CellStateColours hot;
    CellStateColours selectedUnfocused;
    QColor innerFocused;
    QColor innerUnfocused;
    // Outer thumbnail frame, by (grid focused ? 2 : 0) + (state is svSelected ? 1 : 0).
    std::array<QColor, 4> ThumbFrameColors;
};

CellPalette GenCellColors();

// The state background and frame of one cell; a normal cell keeps the grid's background.
void ItemPaintBasic(QPainter& canvas, const QRect& cell, TsvItemState state, bool focused, const CellPalette& palette);

// What a cell is painted from besides its record.
struct CellPaintContext {
    bool focused = false;
    int thumbSize = 0;
    const CellPalette* palette = nullptr;
    CaptionCache* captions = nullptr;
};

// The whole cell of the record at catalogue index idx. displayBitmap is asked for the picture only
// when the record is finished with a stored thumbnail, and may give none.
void paintThumbCell(QPainter& canvas, const QRect& cell, qint64 idx, const TThumbData& entry, TsvItemState state,
                    const CellPaintContext& context, const std::function<const Bitmap24*()>& displayBitmap);

} // namespace qm
