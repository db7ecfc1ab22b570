#pragma once
// When a picture was taken, as its camera wrote it in the EXIF segment.
#include <QDateTime>

#include <cstddef>
#include <cstdint>

namespace qm {

// DateTimeOriginal of an APP1 segment's data ("Exif\0\0" and a TIFF block), read as the local time
// it is; invalid when the segment holds none or not a date. Reads only within size.
QDateTime exifDateTaken(const std::uint8_t* data, std::size_t size);

} // namespace qm
