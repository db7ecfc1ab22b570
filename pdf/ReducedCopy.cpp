/*
 * Makes a smaller JPEG copy of a picture read from an already open file. reducedJpegCopy sets up a
 * codec with the stop flag and memory limit and loads the file up to end. copyOf then decodes at
 * the coarsest scale that still covers the size, area-averages into a bitmap of exactly that size,
 * and re-encodes it upright. Running out of memory while copying becomes a JpegError.
 */
#include "pdf/ReducedCopy.h"

#include "jpeg/Bitmap24.h"
#include "jpeg/ExifOrientation.h"
#include "jpeg/JpegCodec.h"

#include <algorithm>
#include <new>
#include <vector>

namespace qm {

namespace {

// Each target pixel the mean of the source pixels its area covers; the target is no larger than
// the source, but a side that is would still take one source pixel per target pixel.
void averageInto(const Bitmap24& source, Bitmap24& target)
{
    const qint64 sw = source.width(), sh = source.height(), tw = target.width(), th = target.height();
    std::vector<int> columns(static_cast<size_t>(tw) + 1);
    for (qint64 x = 0; x <= tw; ++x)
        columns[static_cast<size_t>(x)] = static_cast<int>(x * sw / tw);
    for (qint64 ty = 0; ty < th; ++ty) {
        const int top = static_cast<int>(ty * sh / th);
        // When the target is taller than the source, this keeps every row span at least one row,
        // so count is never zero.
        const int bottom = std::max(top + 1, static_cast<int>((ty + 1) * sh / th));
        std::uint8_t* out = target.scanLine(static_cast<int>(ty));
        for (qint64 tx = 0; tx < tw; ++tx, out += 3) {
            const int left = std::min(columns[static_cast<size_t>(tx)], static_cast<int>(sw) - 1);
            const int right = std::max(left + 1, columns[static_cast<size_t>(tx) + 1]);
            quint64 sum[3] = {0, 0, 0};
            for (int y = top; y < bottom; ++y) {
                const std::uint8_t* in = source.scanLine(std::min(y, static_cast<int>(sh) - 1)) + 3 * left;
                for (int x = left; x < right; ++x, in += 3)
                    for (int c = 0; c < 3; ++c)
                        sum[c] += in[c];
            }
            const quint64 count = quint64(bottom - top) * quint64(right - left);
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
        }
    }
}

QByteArray copyOf(JpegCodec& codec, QSize size)
{
    // Orientations 5 to 8 swap the sides, so an upright 300x200 copy is decoded at a stored
    // 200x300.
    const bool turned = codec.orientation() >= 5 && codec.orientation() <= 8;
    const QSize stored = turned ? size.transposed() : size;
    codec.setNeededPixels(static_cast<qint64>(stored.width()) * stored.height());
    // The smallest decode that is still no smaller than the copy.
    for (const int scale : {8, 4, 2, 1}) {
        codec.setScale(scale);
        // Scale 1 is taken even when the picture is smaller than the copy.
        if ((codec.scaledWidth() >= stored.width() && codec.scaledHeight() >= stored.height()) || scale == 1)
            break;
    }
    Bitmap24 decoded;
    codec.decode(decoded);
    Bitmap24 reduced(stored.width(), stored.height());
    averageInto(decoded, reduced);
    // Freeing the decode before encoding lowers peak memory.
    decoded = Bitmap24();
    codec.setQuality(ReducedCopyQuality);
    return codec.compress(orientUpright(reduced, codec.orientation()));
}

} // namespace

QByteArray reducedJpegCopy(const RegularFile& file, qint64 end, QSize size, const std::atomic<bool>* stop)
{
    if (size.isEmpty())
        throw JpegError("the copy has no pixels");
    JpegCodec codec;
    codec.setStopFlag(stop);
    codec.setMemoryLimit(ReducedCopyMemoryLimit);
    codec.loadFromOpenFile(file, end);
    try {
        return copyOf(codec, size);
    } catch (const std::bad_alloc&) {
        throw JpegError("not enough memory for the picture");
    }
}

} // namespace qm
