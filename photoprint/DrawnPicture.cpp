#include "photoprint/DrawnPicture.h"

#include "jpeg/Bitmap24.h"
#include "jpeg/JpegCodec.h"

#include <QLineF>
#include <QTransform>

#include <cmath>
#include <new>

namespace qm {

namespace {

int sideAt(int side, int scale) { return (side + scale - 1) / scale; }

Affine toAffine(const QTransform& t) { return Affine(t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()); }

// True when the map keeps both axes and scales neither of them negatively.
bool upright(const Affine& m)
{
    const double size = std::abs(m.m11()) + std::abs(m.m12()) + std::abs(m.m21()) + std::abs(m.m22());
    const double tolerance = 1e-9 * size;
    return std::abs(m.m12()) <= tolerance && std::abs(m.m21()) <= tolerance && m.m11() > 0 && m.m22() > 0;
}

// The image mirrored and turned by quarters, pixel for pixel, so that the map from its pixels
// onto the device (imageToDevice, updated) keeps the device's axes and directions.
QImage standingOnDevice(QImage image, Affine& imageToDevice)
{
    const double determinant = imageToDevice.m11() * imageToDevice.m22() - imageToDevice.m12() * imageToDevice.m21();
    if (determinant < 0) {
        // A pixel at y comes to height - y: what a picture stored upright needs alone.
        imageToDevice = Affine(1, 0, 0, -1, 0, image.height()) * imageToDevice;
        image = image.mirrored(false, true);
    }
    for (const int angle : {0, 90, 180, 270}) {
        const QTransform turn = QTransform().rotate(angle);
        const Affine turned =
            toAffine(QImage::trueMatrix(turn, image.width(), image.height())).inverted() * imageToDevice;
        if (upright(turned)) {
            imageToDevice = turned;
            return angle == 0 ? image : image.transformed(turn);
        }
    }
    throw JpegError("the picture stands at an angle the page does not have");
}

} // namespace

int decodeScaleFor(int width, int height, double across, double down)
{
    for (const int scale : {8, 4, 2})
        if (sideAt(width, scale) >= across && sideAt(height, scale) >= down)
            return scale;
    return 1;
}

DrawnPicture pictureForDevice(const QByteArray& path, const JpegHeader& stored, const Affine& unitToDevice,
                              const std::optional<QRectF>& clip, const std::atomic<bool>* stop)
{
    const QPointF origin = unitToDevice.map(QPointF(0, 0));
    const double across = QLineF(origin, unitToDevice.map(QPointF(1, 0))).length();
    const double down = QLineF(origin, unitToDevice.map(QPointF(0, 1))).length();
    JpegCodec codec;
    codec.setStopFlag(stop);
    codec.loadFromFile(path);
    if (codec.width() != stored.width || codec.height() != stored.height)
        throw JpegError("changed since it was chosen");
    codec.setScale(decodeScaleFor(stored.width, stored.height, across, down));
    codec.setNeededPixels(static_cast<qint64>(std::ceil(across)) * static_cast<qint64>(std::ceil(down)));
    DrawnPicture drawn;
    try {
        Bitmap24 decoded;
        codec.decode(decoded);
        // The bitmap's rows bottom-up are the image space's rows from v = 0 upwards.
        const QImage view(decoded.bits(), decoded.width(), decoded.height(), decoded.stride(), QImage::Format_BGR888);
        Affine imageToDevice = Affine(1.0 / decoded.width(), 0, 0, 1.0 / decoded.height(), 0, 0) * unitToDevice;
        drawn.image = standingOnDevice(view, imageToDevice);
        if (drawn.image.constBits() == view.constBits())
            drawn.image = view.copy(); // never left pointing into the bitmap
        const QRectF whole = imageToDevice.mapRect(QRectF(QPointF(0, 0), drawn.image.size()));
        drawn.target = clip ? whole.intersected(*clip) : whole;
        drawn.source = imageToDevice.inverted().mapRect(drawn.target);
    } catch (const std::bad_alloc&) {
        throw JpegTooLarge("not enough memory for the picture");
    }
    return drawn;
}

} // namespace qm
