/*
 * Reads the EXIF orientation from the bytes of an Exif marker payload, and redraws a bitmap so
 * that it stands upright for such a value. exifOrientation checks the six-byte Exif header and the
 * TIFF byte-order mark. It then scans the entries of the first image directory, returning 0
 * whenever data is missing or invalid. orientUpright copies each source pixel to its rotated or
 * mirrored place in a new bitmap.
 */
#include "thumbs/ExifOrientation.h"

#include <cstring>

namespace qm {

namespace {

// Offsets count from the first byte after the Exif header; u16 and u32 do no bounds checks, so
// callers test with has first.
struct TiffReader {
    const std::uint8_t* data;
    std::size_t size;
    bool bigEndian;

    // Written as a subtraction after offset <= size so that offset plus length can never overflow.
    bool has(std::size_t offset, std::size_t length) const { return offset <= size && length <= size - offset; }
    unsigned u16(std::size_t offset) const
    {
        return bigEndian ? (data[offset] << 8) | data[offset + 1] : data[offset] | (data[offset + 1] << 8);
    }
    std::uint32_t u32(std::size_t offset) const
    {
        return bigEndian ? (std::uint32_t(u16(offset)) << 16) | u16(offset + 2)
                         : u16(offset) | (std::uint32_t(u16(offset + 2)) << 16);
    }
};

} // namespace

int exifOrientation(const std::uint8_t* data, std::size_t size)
{
    // Fourteen bytes cover the Exif header and the eight-byte TIFF header, so u16(2) and u32(4)
    // below need no has check.
    if (size < 14 || std::memcmp(data, "Exif\0\0", 6) != 0)
        return 0;
    TiffReader tiff{data + 6, size - 6, false};
    if (tiff.data[0] == 'M' && tiff.data[1] == 'M')
        tiff.bigEndian = true;
    else if (!(tiff.data[0] == 'I' && tiff.data[1] == 'I'))
        return 0;
    if (tiff.u16(2) != 42)
        return 0;
    // The directory offset comes from the file and may point anywhere, hence the check before its
    // count is read.
    const std::uint32_t ifd = tiff.u32(4);
    if (!tiff.has(ifd, 2))
        return 0;
    const unsigned entries = tiff.u16(ifd);
    for (unsigned i = 0; i < entries; ++i) {
        // Entries are 12 bytes after a 2-byte count: with ifd 8, entry 1 starts at 8 + 2 + 12 =
        // 22.
        const std::size_t entry = ifd + 2 + 12 * std::size_t(i);
        if (!tiff.has(entry, 12))
            return 0;
        // Stored as a SHORT by the standard, as a LONG by some writers; either way in the entry.
        const unsigned type = tiff.u16(entry + 2);
        if (tiff.u16(entry) == 0x0112 && (type == 3 || type == 4)) {
            const std::uint32_t value = type == 3 ? tiff.u16(entry + 8) : tiff.u32(entry + 8);
            // The first matching entry decides; a value outside 1..8 counts as no orientation.
            return value >= 1 && value <= 8 ? static_cast<int>(value) : 0;
        }
    }
    return 0;
}

// Orientations 5 to 8 swap the sides. For 6 with w = 4 and h = 2, the target is 2 × 4 and source
// pixel (0, 0) lands at (1, 0): the top-left goes to the top-right, a quarter turn clockwise.
Bitmap24 orientUpright(const Bitmap24& source, int orientation)
{
    if (orientation < 2 || orientation > 8)
        return source;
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
            std::memcpy(target.scanLine(ty) + 3 * tx, in, 3);
        }
    }
    return target;
}

} // namespace qm
