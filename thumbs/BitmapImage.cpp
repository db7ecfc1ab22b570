#include "thumbs/BitmapImage.h"

#include <QPainter>

#include <cstring>

namespace qm {

QImage upsideDownView(const Bitmap24& bitmap)
{
    return QImage(bitmap.bits(), bitmap.width(), bitmap.height(), bitmap.stride(), QImage::Format_BGR888);
}

void drawBitmap(QPainter& painter, int x, int y, const Bitmap24& bitmap)
{
    if (bitmap.isEmpty())
        return;
    // Drawn through a vertical flip: the view's first row is the bitmap's bottom row.
    const QTransform previous = painter.worldTransform();
    painter.setWorldTransform(QTransform(1, 0, 0, -1, x, y + bitmap.height()), true);
    painter.drawImage(0, 0, upsideDownView(bitmap));
    painter.setWorldTransform(previous);
}

void stretchBitmap(const Bitmap24& source, Bitmap24& target)
{
    if (source.isEmpty() || target.isEmpty())
        return;
    // Both are upside down alike, so the stretch keeps the rows in place.
    const QImage stretched =
        upsideDownView(source).scaled(target.width(), target.height(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    for (int row = 0; row < target.height(); ++row)
        std::memcpy(target.bits() + static_cast<size_t>(row) * target.stride(), stretched.constScanLine(row),
                    static_cast<size_t>(target.width()) * 3);
}

} // namespace qm
