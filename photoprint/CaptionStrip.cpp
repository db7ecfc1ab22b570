#include "photoprint/CaptionStrip.h"

namespace qm {

QRectF drawnArea(const PdfDraw& draw)
{
    const QRectF mapped = draw.matrix.mapRect(QRectF(0, 0, 1, 1));
    return draw.clip ? mapped.intersected(*draw.clip) : mapped;
}

QRectF captionStripUnder(const QRectF& strip, const PdfDraw& draw)
{
    // In PDF coordinates top() is the lower edge and bottom() the upper one.
    return strip.translated(0, drawnArea(draw).top() - strip.bottom());
}

} // namespace qm
