#pragma once
// The pages of a document as written when some of its pictures were left out: laid out again
// without them where the document can be, else with their drawings dropped, so that no page or
// frame stays empty and what is said about the pages is said about what was written.
#include "pdf/PdfDocument.h"
#include "pdf/PdfWriter.h"

#include <vector>

namespace qm {

// The document's own pages when nothing was left out; empty when no picture drawn is left.
std::vector<PdfPage> pagesWithout(const PdfDocument& document, const std::vector<PdfLeftOut>& leftOut);

} // namespace qm
