/*
 * Decodes a JPEG at a reduced scale, turns it upright and shows it centred on black, shrunk to fit
 * when it is larger than the window. Any key or click closes it.
 */
#include "app/PictureViewer.h"

#include "jpeg/ExifOrientation.h"
#include "jpeg/JpegCodec.h"
#include "thumbs/BitmapImage.h"
#include "thumbs/ThumbMath.h"

#include <QPainter>

#include <algorithm>

namespace qm {

QImage loadPictureForScreen(const QByteArray& path, QSize size)
{
    try {
        JpegCodec codec;
        codec.loadFromFile(path);
        // EXIF orientations 5 to 8 swap the axes, so the scale is chosen from the upright width
        // and height.
        const bool turned = codec.orientation() >= 5;
        const int w = turned ? codec.height() : codec.width();
        const int h = turned ? codec.width() : codec.height();
        // A zero-sized target skips scaling. Example: a 4000×3000 picture on a 1920×1080 screen
        // gives min(2, 2) = 2.
        if (size.width() > 0 && size.height() > 0)
            codec.setScale(ChooseDecodeScale(std::min(w / size.width(), h / size.height())));
        Bitmap24 decoded;
        codec.decode(decoded);
        const Bitmap24 upright = orientUpright(decoded, codec.orientation());
        // mirrored returns a new image, so the result does not depend on upright, which is
        // destroyed on return.
        return upsideDownView(upright).mirrored(false, true);
    } catch (const std::exception&) {
        // A null image makes paintEvent show the cannot-be-shown text with the name.
        return {};
    }
}

PictureViewer::PictureViewer(QImage picture, QString name) : m_picture(std::move(picture)), m_name(std::move(name))
{
    setWindowTitle(m_name);
    setCursor(Qt::BlankCursor);
}

void PictureViewer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_picture.isNull()) {
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("This picture cannot be shown:\n") + m_name);
        return;
    }
    // A picture larger than the screen is fitted to it; a smaller one shows at its own size.
    QSize fitted = m_picture.size();
    // Example: 4000×3000 in a 1920×1080 window scales to 1440×1080.
    if (fitted.width() > width() || fitted.height() > height())
        fitted.scale(size(), Qt::KeepAspectRatio);
    QRect target(QPoint(), fitted);
    target.moveCenter(rect().center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_picture);
}

void PictureViewer::keyPressEvent(QKeyEvent*) { close(); }

void PictureViewer::mousePressEvent(QMouseEvent*) { close(); }

} // namespace qm
