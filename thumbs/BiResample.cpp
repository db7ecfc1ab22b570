/*
 * Scales a 24-bit bitmap bilinearly into an already sized target, using 15-bit fixed-point
 * positions and weights; one step, derived from the widths, advances both axes.
 */
#include "thumbs/BiResample.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace qm {

void BiResample(const Bitmap24& source, Bitmap24& target)
{
    // Rejects sources whose rows would not fit the 256-entry table, or that lack the second column
    // each sample reads.
    if (target.isEmpty() || source.width() < 2 || source.height() < 1 || source.height() > 256)
        return;
    std::array<const std::uint8_t*, 256> rows{};
    for (int y = 0; y < source.height(); ++y)
        rows[static_cast<std::size_t>(y)] = source.scanLine(y);
    // Using width - 1 keeps every sample left of the final column: a source 5 wide and a target 2
    // wide give a step of 65536, so i = 1 lands on column 2 and reads columns 2 and 3.
    const std::uint32_t step =
        static_cast<std::uint32_t>((static_cast<std::int64_t>(source.width() - 1) * 32768) / target.width());
    const int lastRow = source.height() - 1;
    for (int j = 0; j < target.height(); ++j) {
        const std::uint32_t y = static_cast<std::uint32_t>(j) * step;
        int sy = static_cast<int>(y >> 15);
        // The step comes from the widths, so a target taller than its proportion would run past
        // the last row; it is clamped.
        if (sy > lastRow)
            sy = lastRow;
        const std::uint8_t* row0 = rows[static_cast<std::size_t>(sy)];
        const std::uint8_t* row1 = sy < lastRow ? rows[static_cast<std::size_t>(sy) + 1] : row0;
        const std::uint32_t fy = y & 0x7FFF;
        const std::uint32_t wy0 = 32768 - fy;
        std::uint8_t* out = target.scanLine(j);
        for (int i = 0; i < target.width(); ++i, out += 3) {
            const std::uint32_t x = static_cast<std::uint32_t>(i) * step;
            const std::uint32_t sx = 3 * (x >> 15);
            const std::uint32_t fx = x & 0x7FFF;
            // The four weights sum to exactly 32768 (w00 + w10 = wy0, w01 + w11 = fy), so the
            // shifted result stays within 0 to 255.
            const std::uint32_t w10 = (fx * wy0) >> 15;
            const std::uint32_t w00 = wy0 - w10;
            const std::uint32_t w11 = (fx * fy) >> 15;
            const std::uint32_t w01 = fy - w11;
            for (int c = 0; c < 3; ++c) {
                out[c] = static_cast<std::uint8_t>(
                    (row0[sx + c] * w00 + row0[sx + 3 + c] * w10 + row1[sx + c] * w01 + row1[sx + 3 + c] * w11) >> 15);
            }
        }
    }
}

} // namespace qm
