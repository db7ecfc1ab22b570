#pragma once
// Pages for a printer's queue go in the paper's own feed orientation (portrait for nearly every
// paper). A page sent the other way would be turned by the print server's filters, the way they
// choose, while its margins were laid out for one way only (see sheetFor): on a printer with
// uneven margins the picture would then run into the edge the printer cannot print. So nobody
// turns the pages after us: a page standing the other way from the paper becomes the sheet as
// fed, its drawing turned a quarter anticlockwise onto it, its left edge along the sheet's bottom.
#include "pdf/PdfDocument.h"

#include <QSizeF>

namespace qm {

// paper: its width and length as the printer takes it; an empty size stands for portrait.
void turnToFeedOrientation(PdfPage& page, QSizeF paper);
// Every page, and every page the document is laid out again into.
void turnToFeedOrientation(PdfDocument& document, QSizeF paper);

} // namespace qm
