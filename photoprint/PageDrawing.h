#pragma once
// Draws a planned page as the PDF writer writes it — each picture in its frame, upright and cut
// as it is cut there, then the captions' own glyphs and the cut guides — with a painter on any
// device: a printer's page, an image. The device's origin is the sheet's top left corner and its
// resolution is read from it; each picture is decoded from its file for that resolution (see
// DrawnPicture).
#include "pdf/PdfDocument.h"

#include <atomic>
#include <functional>

class QPainter;

namespace qm {

// The page's point (PDF coordinates, y upwards) on a device of that resolution, in its pixels
// from the sheet's top left corner.
Affine pageToDevice(const PdfPage& page, double dotsPerInchX, double dotsPerInchY);

// Draws the page of the document. stop is looked at before each picture and during its decode;
// drawn is told of each picture once it is on the page. Throws PdfCancelled when stop is set,
// and PdfError naming the picture and why when one cannot be drawn.
void drawPage(QPainter& painter, const PdfDocument& document, const PdfPage& page,
              const std::atomic<bool>* stop = nullptr, const std::function<void(int picture)>& drawn = {});

} // namespace qm
