#pragma once
// Where a picture's caption stands: right under the picture as it is drawn, so a picture shown
// whole in a taller frame keeps its name beside it instead of at the frame's foot, near the next
// row. Pure arithmetic in PDF coordinates (y upwards).
#include "pdf/PdfDocument.h"

#include <QRectF>

namespace qm {

// The area a drawing covers on its page: its picture's square mapped, within its clip.
QRectF drawnArea(const PdfDraw& draw);

// The strip moved up to touch the lower edge of what is drawn above it; its width stays.
QRectF captionStripUnder(const QRectF& strip, const PdfDraw& draw);

} // namespace qm
