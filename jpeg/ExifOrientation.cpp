/*
 * Reads the orientation tag from an EXIF block's first TIFF directory, and copies a 24-bit bitmap
 * pixel by pixel into a new one turned upright by that value.
 */
#include "jpeg/ExifOrientation.h"

#include "jpeg/TiffReader.h"

#include <cstring>

namespace qm {

int exifOrientation(const std::uint8_t* data, std::size_t size)
{
    const std::optional<TiffReader> tiff = TiffReader::ofExif(data, size);
    if (!tiff)
        return 0;
    // The TIFF header's word at offset 4 is the first directory's offset; tag 0x0112 is the
    // orientation.
    const std::optional<std::size_t> entry = tiff->entry(tiff->u32(4), 0x0112);
    if (!entry)
        return 0;
    // Stored as a SHORT by the standard, as a LONG by some writers; either way in the entry.
    const unsigned type = tiff->u16(*entry + 2);
    if (type != 3 && type != 4)
        return 0;
    // The value field starts at byte 8 of the entry, after its tag, type and count.
    const std::uint32_t value = type == 3 ? tiff->u16(*entry + 8) : tiff->u32(*entry + 8);
    return value >= 1 && value <= 8 ? static_cast<int>(value) : 0;
}

Bitmap24 orientUpright(const Bitmap24& source, int orientation)
{
    if (orientation < 2 || orientation > 8)
        return source;
    // Orientations 5 to 8 include a transpose or a quarter turn, so the target's width and height
    // swap.
    const bool swaps = orientation >= 5;
    const int w = source.width(), h = source.height();
    Bitmap24 target(swaps ? h : w, swaps ? w : h);
    const int tw = target.width(), th = target.height();
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* in = source.scanLine(y);
        for (int x = 0; x < w; ++x, in += 3) {
            int tx = x, ty = y;
            switch (orientation) {
            case 2:
                tx = w - 1 - x;
                break; // mirrored
            case 3:
                tx = w - 1 - x;
                ty = h - 1 - y;
                break; // upside down
            case 4:
                ty = h - 1 - y;
                break; // mirrored upside down
            case 5:
                tx = y;
                ty = x;
                break; // transposed
            case 6:
                tx = tw - 1 - y;
                ty = x;
                break; // turned left: turn right
            case 7:
                tx = tw - 1 - y;
                ty = th - 1 - x;
                break; // transverse
            case 8:
                tx = y;
                ty = th - 1 - x;
                break; // turned right: turn left
            }
            // For orientation 6 with a 4 x 3 source the target is 3 x 4: source (0,0) lands at
            // (2,0), the top right, and (3,2) lands at (0,3).
            std::memcpy(target.scanLine(ty) + 3 * tx, in, 3);
        }
    }
    return target;
}

} // namespace qm
