#include "thumbs/ReduceBitmap.h"

#include <cstdint>
#include <vector>

namespace qm {

namespace {

// Boundaries trunc(k * step) for k = 0 .. count, the step held as a 32-bit float as the reduction
// has always computed it; the last boundary may fall one short of the source size.
std::vector<int> spanBoundaries(int targetSize, int sourceSize)
{
    const float step = static_cast<float>(1.0 / (static_cast<double>(targetSize) / sourceSize));
    std::vector<int> bounds(static_cast<std::size_t>(targetSize) + 1);
    for (int k = 0; k <= targetSize; ++k)
        bounds[static_cast<std::size_t>(k)] = static_cast<int>(static_cast<double>(k) * static_cast<double>(step));
    return bounds;
}

} // namespace

void ReduceBitmap(const Bitmap24& source, Bitmap24& target)
{
    if (source.width() <= target.width() && source.height() <= target.height()) {
        target = source;
        return;
    }
    if (target.isEmpty())
        return;
    const std::vector<int> xs = spanBoundaries(target.width(), source.width());
    const std::vector<int> ys = spanBoundaries(target.height(), source.height());
    for (int j = 0; j < target.height(); ++j) {
        const int y0 = ys[static_cast<std::size_t>(j)], y1 = ys[static_cast<std::size_t>(j) + 1];
        std::uint8_t* out = target.scanLine(j);
        for (int i = 0; i < target.width(); ++i) {
            const int x0 = xs[static_cast<std::size_t>(i)], x1 = xs[static_cast<std::size_t>(i) + 1];
            std::uint32_t b = 0, g = 0, r = 0;
            for (int y = y0; y < y1 && y < source.height(); ++y) {
                const std::uint8_t* in = source.scanLine(y) + 3 * x0;
                for (int x = x0; x < x1 && x < source.width(); ++x, in += 3) {
                    b += in[0];
                    g += in[1];
                    r += in[2];
                }
            }
            const std::uint32_t area = static_cast<std::uint32_t>((x1 - x0) * (y1 - y0));
            // A span is never empty for a target fitted from its source; guard the division anyway.
            const std::uint32_t reciprocal = area == 0 ? 0 : 16777215u / area;
            out[0] = static_cast<std::uint8_t>((b * reciprocal) >> 24);
            out[1] = static_cast<std::uint8_t>((g * reciprocal) >> 24);
            out[2] = static_cast<std::uint8_t>((r * reciprocal) >> 24);
            out += 3;
        }
    }
}

} // namespace qm
