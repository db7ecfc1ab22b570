/*
 * Paints one planned page with a QPainter. The page's drawing transform is combined with a mapping
 * from PDF points to device pixels, then pictures, captions and guides are painted in that order
 * inside a saved painter state. Pictures are decoded for the device's resolution, and decoder
 * stops and errors become PdfCancelled or PdfError. Captions are filled glyph outlines rather than
 * text.
 */
#include "photoprint/PageDrawing.h"

#include "jpeg/JpegError.h"
#include "pdf/DrawnCaption.h"
#include "pdf/PdfSink.h"
#include "photoprint/DrawnPicture.h"
#include "photoprint/Placement.h"
#include "photoprint/QtGeometry.h"

#include <QPaintDevice>
#include <QPainter>

namespace qm {

namespace {

// The painter's state as it was, given back however the drawing ends.
class SavedState {
public:
    explicit SavedState(QPainter& painter) : m_painter(painter) { m_painter.save(); }
    ~SavedState() { m_painter.restore(); }
    // Copying is deleted so each save is matched by exactly one restore.
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

private:
    QPainter& m_painter;
};

// The part after the last slash; a path with no slash gives itself whole, as lastIndexOf returns
// -1.
std::string nameOf(const QByteArray& path) { return path.mid(path.lastIndexOf('/') + 1).toStdString(); }

void drawPictures(QPainter& painter, const PdfDocument& document, const PdfPage& page, const Affine& toDevice,
                  const std::atomic<bool>* stop, const std::function<void(int)>& drawn)
{
    for (const PdfDraw& draw : page.draws) {
        if (stop && stop->load(std::memory_order_relaxed))
            throw PdfCancelled();
        const PdfPicture& picture = document.pictures.at(static_cast<size_t>(draw.picture));
        // A contact sheet's small copy is planned upright at its own size; drawn from the file
        // itself, the file's orientation stands it up first.
        const JpegHeader& stored = picture.reducedFrom ? *picture.reducedFrom : picture.header;
        // The EXIF orientation applies before the planned matrix, so the stored image is stood
        // upright before it is placed.
        const Affine unitOnPage =
            picture.reducedFrom ? exifUnitTransform(stored.orientation) * draw.matrix : draw.matrix;
        std::optional<QRectF> clip;
        if (draw.clip)
            clip = toDevice.mapRect(*draw.clip);
        DrawnPicture shown;
        try {
            shown = pictureForDevice(picture.path, stored, unitOnPage * toDevice, clip, stop);
        } catch (const JpegStopped&) {
            throw PdfCancelled();
        } catch (const std::runtime_error& error) {
            throw PdfError(nameOf(picture.path) + ": " + error.what());
        }
        // An empty target paints nothing, yet drawn is still told of the picture.
        if (!shown.target.isEmpty())
            painter.drawImage(shown.target, shown.image, shown.source);
        if (drawn)
            drawn(draw.picture);
    }
}

void drawCaptions(QPainter& painter, const PdfPage& page, const Affine& toDevice)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const PdfText& planned : page.texts) {
        const PdfText text = drawnCaption(planned);
        QPainterPath glyphs = captionOutline(text.caption, text.size);
        // Glyph outlines are filled by their winding, as fonts mean them.
        glyphs.setFillRule(Qt::WindingFill);
        // The outline is built at the origin, so it is moved to its baseline and then through the
        // page transform.
        painter.setTransform(toQTransform(Affine(1, 0, 0, 1, text.baseline.x(), text.baseline.y()) * toDevice));
        painter.drawPath(glyphs);
    }
}

void drawGuides(QPainter& painter, const PdfPage& page, const Affine& toDevice)
{
    if (page.guides.empty())
        return;
    // Butt ends, as PDF strokes them: a guide ends where it is meant to.
    painter.setPen(QPen(Qt::black, page.guideWidth, Qt::SolidLine, Qt::FlatCap));
    painter.setBrush(Qt::NoBrush);
    // The pen width is in page points, so it scales with the device resolution along with the
    // lines.
    painter.setTransform(toQTransform(toDevice));
    for (const QLineF& line : page.guides)
        painter.drawLine(line);
}

} // namespace

Affine pageToDevice(const PdfPage& page, double dotsPerInchX, double dotsPerInchY)
{
    // There are 72 points per inch. The y axis is negated and shifted by the page height, so PDF's
    // bottom lands at the device's bottom: a 792 pt page at 300 dpi puts y = 0 at pixel 3300.
    const double x = dotsPerInchX / 72, y = dotsPerInchY / 72;
    return Affine(x, 0, 0, -y, 0, page.size.height() * y);
}

void drawPage(QPainter& painter, const PdfDocument& document, const PdfPage& page, const std::atomic<bool>* stop,
              const std::function<void(int picture)>& drawn)
{
    const QPaintDevice& device = *painter.device();
    // The page's own drawing comes first, so a page turned for feed is turned in page space before
    // it is scaled to pixels.
    const Affine toDevice = page.drawing * pageToDevice(page, device.physicalDpiX(), device.physicalDpiY());
    const SavedState saved(painter);
    painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
    // Pictures draw in device pixels under an identity transform, while captions and guides set
    // their own.
    painter.resetTransform();
    drawPictures(painter, document, page, toDevice, stop, drawn);
    drawCaptions(painter, page, toDevice);
    drawGuides(painter, page, toDevice);
}

} // namespace qm
