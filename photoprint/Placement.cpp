#include "photoprint/Placement.h"

#include <algorithm>

namespace qm {

Affine exifUnitTransform(int orientation)
{
    switch (orientation) {
    case 2: // mirrored left to right
        return Affine(-1, 0, 0, 1, 1, 0);
    case 3: // upside down
        return Affine(-1, 0, 0, -1, 1, 1);
    case 4: // mirrored top to bottom
        return Affine(1, 0, 0, -1, 0, 1);
    case 5: // mirrored along the top-left diagonal
        return Affine(0, -1, -1, 0, 1, 1);
    case 6: // stored turned left: shown turned right
        return Affine(0, -1, 1, 0, 0, 1);
    case 7:
        return Affine(0, 1, 1, 0, 0, 0);
    case 8: // stored turned right: shown turned left
        return Affine(0, 1, -1, 0, 1, 0);
    default:
        return Affine();
    }
}

namespace {

bool landscape(QSizeF size) { return size.width() > size.height(); }

} // namespace

QSizeF uprightSize(int pixelWidth, int pixelHeight, int orientation)
{
    const QSizeF stored(pixelWidth, pixelHeight);
    return orientation >= 5 && orientation <= 8 ? stored.transposed() : stored;
}

Placement placePicture(int pixelWidth, int pixelHeight, int orientation, const QRectF& frame,
                       const PlacementOptions& options, const Framing& framing)
{
    Placement placement;
    Affine unit = exifUnitTransform(orientation);
    QSizeF shown = uprightSize(std::max(pixelWidth, 1), std::max(pixelHeight, 1), orientation);
    const bool square = shown.width() == shown.height() || frame.width() == frame.height();
    if (options.turn && !square && landscape(shown) != landscape(frame.size())) {
        // A quarter clockwise: the picture's top goes to the frame's right side.
        unit = unit * Affine(0, -1, 1, 0, 0, 1);
        shown = shown.transposed();
        placement.turned = true;
    }
    const double sx = frame.width() / shown.width(), sy = frame.height() / shown.height();
    const double zoom = options.fill ? std::clamp(framing.zoom, 1.0, MaxFramingZoom) : 1.0;
    const double scale = options.fill ? std::max(sx, sy) * zoom : std::min(sx, sy);
    shown *= scale;
    // What overflows the frame is shared between both sides as the pan says: never a gap.
    const QPointF pan = options.fill
                            ? QPointF(std::clamp(framing.pan.x(), -1.0, 1.0), std::clamp(framing.pan.y(), -1.0, 1.0))
                            : QPointF();
    const double overflowX = std::max(shown.width() - frame.width(), 0.0);
    const double overflowY = std::max(shown.height() - frame.height(), 0.0);
    const QRectF area(frame.center().x() - shown.width() / 2 + pan.x() * overflowX / 2,
                      frame.center().y() - shown.height() / 2 + pan.y() * overflowY / 2, shown.width(), shown.height());
    placement.matrix = unit * Affine(area.width(), 0, 0, area.height(), area.left(), area.top());
    placement.shown = shown;
    placement.clipped = options.fill && (area.width() > frame.width() + 1e-6 || area.height() > frame.height() + 1e-6);
    placement.clip = placement.clipped ? frame : area;
    return placement;
}

double printResolution(QSizeF uprightPixels, QSizeF shownPoints)
{
    if (shownPoints.isEmpty())
        return 0;
    // A picture turned in its frame shows its long side along the frame's long side.
    const bool turned = landscape(uprightPixels) != landscape(shownPoints);
    const QSizeF pixels = turned ? uprightPixels.transposed() : uprightPixels;
    return std::min(pixels.width() / shownPoints.width(), pixels.height() / shownPoints.height()) * 72.0;
}

} // namespace qm
