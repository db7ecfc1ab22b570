#include "pdf/ReducedCopy.h"

#include "jpeg/Bitmap24.h"
#include "jpeg/ExifOrientation.h"
#include "jpeg/JpegCodec.h"

#include <QImage>

#include <cstring>

namespace qm {

namespace {

QImage imageOf(const Bitmap24& bitmap)
{
    QImage image(bitmap.width(), bitmap.height(), QImage::Format_BGR888);
    const auto rowBytes = static_cast<size_t>(bitmap.width()) * 3;
    for (int y = 0; y < bitmap.height(); ++y)
        std::memcpy(image.scanLine(y), bitmap.scanLine(y), rowBytes);
    return image;
}

Bitmap24 bitmapOf(const QImage& image)
{
    const QImage bgr = image.convertToFormat(QImage::Format_BGR888);
    Bitmap24 bitmap(bgr.width(), bgr.height());
    const auto rowBytes = static_cast<size_t>(bgr.width()) * 3;
    for (int y = 0; y < bgr.height(); ++y)
        std::memcpy(bitmap.scanLine(y), bgr.constScanLine(y), rowBytes);
    return bitmap;
}

} // namespace

QByteArray reducedJpegCopy(const QByteArray& data, QSize size, const std::atomic<bool>* stop)
{
    JpegCodec codec;
    codec.setStopFlag(stop);
    codec.loadFromMemory(data);
    const bool turned = codec.orientation() >= 5 && codec.orientation() <= 8;
    const QSize stored = turned ? size.transposed() : size;
    // The smallest decode that is still no smaller than the copy.
    for (const int scale : {8, 4, 2, 1}) {
        codec.setScale(scale);
        if ((codec.scaledWidth() >= stored.width() && codec.scaledHeight() >= stored.height()) || scale == 1)
            break;
    }
    Bitmap24 decoded;
    codec.decode(decoded);
    const QImage upright = imageOf(orientUpright(decoded, codec.orientation()));
    const QImage scaled =
        upright.size() == size ? upright : upright.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    codec.setQuality(ReducedCopyQuality);
    return codec.compress(bitmapOf(scaled));
}

} // namespace qm
