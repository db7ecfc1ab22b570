#pragma once
// What a planned print will come out as, in a line for the layout page: the pages and the PDF's
// estimated size, whether any picture goes in as a copy rather than as its file, and whether custom
// frames stand turned to fit more.
#include "pdf/PdfDocument.h"
#include "photoprint/PhotoJob.h"

#include <QString>

namespace qm {

QString layoutSummary(const PdfDocument& document, const PhotoJobOptions& options);

} // namespace qm
