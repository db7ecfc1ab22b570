#pragma once
// Pages for a printer's queue go in the paper's own feed orientation, portrait. A landscape page
// sent as it is would be turned by the print server's filters, the way they choose, while its
// margins were laid out for one way only (see sheetFor): on a printer with uneven margins the
// picture would then run into the edge the printer cannot print. So nobody turns the pages after
// us: a landscape page becomes the portrait sheet with its drawing turned a quarter anticlockwise,
// its left edge along the sheet's bottom.
#include "pdf/PdfDocument.h"

namespace qm {

void turnToFeedOrientation(PdfPage& page);
// Every page, and every page the document is laid out again into.
void turnToFeedOrientation(PdfDocument& document);

} // namespace qm
