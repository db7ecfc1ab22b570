#pragma once
// The EXIF orientation tag of a JPEG's APP1 segment, and turning a bitmap upright by it.
#include "jpeg/Bitmap24.h"

#include <cstddef>
#include <cstdint>

namespace qm {

// The orientation (1 .. 8) in an APP1 segment's data ("Exif\0\0" and a TIFF block), or 0 when the
// segment holds none. Reads only within size.
int exifOrientation(const std::uint8_t* data, std::size_t size);

// The bitmap turned upright for a picture stored with the given orientation (1 and unknown values
// leave it as it is).
Bitmap24 orientUpright(const Bitmap24& source, int orientation);

} // namespace qm
