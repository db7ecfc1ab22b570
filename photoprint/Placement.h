#pragma once
// Where a picture stands in its frame: upright by its EXIF orientation, turned a quarter when its
// shape differs from the frame's, then fitted whole or filling the frame with the overflow cut.
// Pure arithmetic in PDF coordinates.
#include "pdf/Affine.h"

#include <QRectF>

namespace qm {

struct PlacementOptions {
    bool fill = false; // fill the frame and cut the overflow, instead of fitting the whole picture
    bool turn = true;  // turn a picture a quarter when that matches the frame's shape
};

// Which part of a picture fills its frame (when filling): zoomed from 1 (just filling it) to
// MaxFramingZoom, and standing within what overflows the frame from -1 (its right or top edge on
// the frame's) to 1 (its left or bottom edge on the frame's) along each side; 0 is centred.
struct Framing {
    double zoom = 1;
    QPointF pan;
    bool operator==(const Framing&) const = default;
};

inline constexpr double MaxFramingZoom = 4;

struct Placement {
    // Maps the image's unit square (PDF image space: u to the right, v upwards, the stored top row at
    // v = 1) onto the page.
    Affine matrix;
    // The area the picture is drawn within: its frame when filling, else the picture's own area.
    QRectF clip;
    bool clipped = false;
    bool turned = false; // turned a quarter beyond its orientation
    QSizeF shown;        // the picture's size on the page, in points
};

// The picture's size as stored, in pixels, and its EXIF orientation (1 .. 8; anything else is 1).
// A framing applies when filling; its values are held within their ranges.
Placement placePicture(int pixelWidth, int pixelHeight, int orientation, const QRectF& frame,
                       const PlacementOptions& options, const Framing& framing = {});

// The EXIF orientation as a map of the unit square, from the stored picture to the picture shown
// upright (1 and values outside 1 .. 8: none).
Affine exifUnitTransform(int orientation);

// The size of a picture as shown upright: stored sizes swapped for orientations 5 to 8.
QSizeF uprightSize(int pixelWidth, int pixelHeight, int orientation);

// Dots per inch of a picture shown at that size: the smaller of both directions.
double printResolution(QSizeF uprightPixels, QSizeF shownPoints);

} // namespace qm
