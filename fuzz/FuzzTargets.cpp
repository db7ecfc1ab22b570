#include "fuzz/FuzzTargets.h"

#include "thumbs/ExifOrientation.h"
#include "thumbs/JpegCodec.h"
#include "thumbs/ProbeJpegSize.h"
#include "thumbs/ReduceBitmap.h"
#include "thumbs/ThumbMath.h"

#include <QByteArray>

#include <algorithm>
#include <new>

namespace qm {

void fuzzProbe(const std::uint8_t* data, std::size_t size)
{
    int width = -1, height = -1;
    ProbeJpegSize(data, size, width, height);
}

void fuzzThumbnail(const std::uint8_t* data, std::size_t size)
{
    int width = 1, height = 1;
    ProbeJpegSize(data, size, width, height);
    width = std::max(width, 1);
    height = std::max(height, 1);
    JpegCodec codec;
    codec.setScale(ChooseDecodeScale(std::min(width, height) / 255));
    try {
        codec.loadFromMemory(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
        Bitmap24 decoded;
        codec.decode(decoded);
        const QSize fit = FitInBox(decoded.width(), decoded.height(), 255, 255);
        Bitmap24 reduced(std::max(fit.width(), 1), std::max(fit.height(), 1));
        ReduceBitmap(decoded, reduced);
        codec.compress(orientUpright(reduced, codec.orientation()));
    } catch (const JpegError&) {
    } catch (const std::bad_alloc&) {
    }
}

} // namespace qm
