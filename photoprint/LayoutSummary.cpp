#include "photoprint/LayoutSummary.h"

#include "pdf/PdfWriter.h"
#include "photoprint/SizeText.h"

#include <algorithm>
#include <cmath>

namespace qm {

namespace {

// A frame of the user's own size stands as typed unless turned it fits more on a page; then the
// page says so, as every landscape picture turns with it.
QString turnedFramesNote(const PhotoJobOptions& options)
{
    const QSizeF typed = options.layout.frame;
    if (options.layout.kind != LayoutKind::Custom || std::abs(typed.width() - typed.height()) < 0.01)
        return {};
    const std::vector<FrameSlot> slots =
        framesOnSheet(options.layout, sheetFor(options.paper, options.landscape, marginsOf(options)));
    if (slots.empty() || std::abs(slots.front().frame.width() - typed.width()) < 0.01)
        return {};
    return QStringLiteral(" The frames are turned to fit %1 on a page.").arg(slots.size());
}

} // namespace

QString layoutSummary(const PdfDocument& document, const PhotoJobOptions& options)
{
    const int pages = static_cast<int>(document.pages.size());
    if (pages == 0)
        return {};
    const QString size = fileSizeText(estimatedPdfBytes(document));
    const QString line = (pages == 1 ? QStringLiteral("1 page") : QStringLiteral("%1 pages").arg(pages)) +
                         QStringLiteral(", a PDF of about %1").arg(size);
    const bool copies = std::any_of(document.pictures.begin(), document.pictures.end(),
                                    [](const PdfPicture& p) { return p.reducedFrom.has_value(); });
    if (options.layout.kind == LayoutKind::ContactSheet && copies)
        return line + QStringLiteral("; its pictures are copies made at 300 dpi.");
    return line + QLatin1Char('.') + turnedFramesNote(options);
}

} // namespace qm
