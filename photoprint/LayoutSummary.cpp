#include "photoprint/LayoutSummary.h"

#include "pdf/PdfWriter.h"

#include <QLocale>

#include <algorithm>

namespace qm {

QString layoutSummary(const PdfDocument& document, const PhotoJobOptions& options)
{
    const int pages = static_cast<int>(document.pages.size());
    if (pages == 0)
        return {};
    const QString size =
        QLocale().formattedDataSize(estimatedPdfBytes(document), 1, QLocale::DataSizeTraditionalFormat);
    const QString line = (pages == 1 ? QStringLiteral("1 page") : QStringLiteral("%1 pages").arg(pages)) +
                         QStringLiteral(", a PDF of about %1").arg(size);
    const bool copies = std::any_of(document.pictures.begin(), document.pictures.end(),
                                    [](const PdfPicture& p) { return p.reducedFrom.has_value(); });
    if (options.layout.kind == LayoutKind::ContactSheet && copies)
        return line + QStringLiteral("; its pictures are copies made at 300 dpi.");
    return line + QLatin1Char('.');
}

} // namespace qm
