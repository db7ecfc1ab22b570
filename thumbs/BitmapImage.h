#pragma once
// Drawing a Bitmap24 with Qt: a QImage view of its rows, drawn the right way up, and Qt's plain
// stretch between bitmaps.
#include "jpeg/Bitmap24.h"

#include <QImage>

class QPainter;

namespace qm {

// A view of the bitmap's memory; rows come upside down since the bitmap stores them bottom-up.
QImage upsideDownView(const Bitmap24& bitmap);

// Draws the bitmap with its top-left corner at (x, y).
void drawBitmap(QPainter& painter, int x, int y, const Bitmap24& bitmap);

// Fills target (already sized) with Qt's plain stretch of source.
void stretchBitmap(const Bitmap24& source, Bitmap24& target);

} // namespace qm
