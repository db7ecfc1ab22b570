#pragma once
// Captions that show the missing-glyph box: which names, and which packages would add fonts for
// their characters. Said once per document, after it is written.
#include "pdf/PdfDocument.h"

#include <QString>

namespace qm {

// Empty when every caption is drawn whole.
QString missingGlyphsNotice(const PdfDocument& document);

} // namespace qm
