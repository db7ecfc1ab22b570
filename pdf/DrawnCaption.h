#pragma once
// A caption as the PDF draws it. A font the PDF cannot embed is dropped, and a caption that used it
// is fitted again in the fonts left: its characters go to the next font that draws them, or become
// missing-glyph boxes. The writer and the notice of missing glyphs see the same caption.
#include "pdf/PdfDocument.h"

#include <vector>

namespace qm {

// The caption as planned when every font it uses is usable (by font number), else fitted again in
// those, in its room and centred where it stood.
PdfText drawnCaption(const PdfText& text, const std::vector<bool>& usable);

// The same in the fonts not dropped.
PdfText drawnCaption(const PdfText& text);

} // namespace qm
