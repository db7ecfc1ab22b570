/*
 * Keeps a caption as planned when all its runs' fonts are usable; otherwise refits its text in the
 * usable fonts and recentres its baseline.
 */
#include "pdf/DrawnCaption.h"

#include "pdf/CaptionFonts.h"

#include <algorithm>
#include <limits>

namespace qm {

PdfText drawnCaption(const PdfText& text, const std::vector<bool>& usable)
{
    const bool planned =
        std::all_of(text.caption.runs.begin(), text.caption.runs.end(), [&usable](const CaptionRun& run) {
            return run.font >= 0 && static_cast<size_t>(run.font) < usable.size() &&
                   usable[static_cast<size_t>(run.font)];
        });
    if (planned)
        return text;
    PdfText drawn = text;
    // With no uncut text the caption was never shortened, so it is refitted with unbounded width.
    drawn.caption = text.uncut.isEmpty()
                        ? fitCaption(text.caption.text, text.size, std::numeric_limits<double>::infinity(), usable)
                        : fitCaption(text.uncut, text.size, text.room, usable);
    // Widths are in ems, so they are scaled by size: x 100, width 4 ems and size 10 give a centre
    // of 120.
    const double centre = text.baseline.x() + text.caption.width * text.size / 2;
    drawn.baseline.setX(centre - drawn.caption.width * text.size / 2);
    return drawn;
}

PdfText drawnCaption(const PdfText& text) { return drawnCaption(text, CaptionFonts::shared().usable()); }

} // namespace qm
