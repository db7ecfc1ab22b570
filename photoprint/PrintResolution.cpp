/*
 * Rates how finely the pictures print: each picture's lowest resolution over all its draws is
 * kept, and those below Fine are grouped into one user notice line per tier.
 */
#include "photoprint/PrintResolution.h"

#include "photoprint/NameList.h"
#include "photoprint/Placement.h"
#include "platform/PrintableText.h"

#include <QStringList>

#include <cmath>
#include <map>

namespace qm {

namespace {

// The lower bounds are inclusive: exactly 200 dpi is Fine, and 199.9 is Fair.
constexpr double FineDpi = 200, FairDpi = 150, CoarseDpi = 100;

// With no '/' in the path, lastIndexOf gives -1, so the whole path is the name.
QString fileNameOf(const QByteArray& path) { return printableText(path.mid(path.lastIndexOf('/') + 1)); }

} // namespace

ResolutionTier resolutionTier(double dpi)
{
    if (dpi >= FineDpi)
        return ResolutionTier::Fine;
    if (dpi >= FairDpi)
        return ResolutionTier::Fair;
    if (dpi >= CoarseDpi)
        return ResolutionTier::Coarse;
    return ResolutionTier::Poor;
}

double drawResolution(const PdfDocument& document, const PdfDraw& draw)
{
    const JpegHeader& h = document.pictures.at(static_cast<size_t>(draw.picture)).header;
    // The header gives the size as stored, so a quarter-turned picture swaps its sides to stand
    // upright.
    const QSizeF upright = h.turnedByQuarter() ? QSizeF(h.height, h.width) : QSizeF(h.width, h.height);
    // The picture's size on the page: pictures stand in quarter turns, so the matrix's box is it.
    const Affine& m = draw.matrix;
    // For example, 1800 x 1200 upright pixels drawn at 432 x 288 points give 1800/432*72 = 300 and
    // 1200/288*72 = 300, so 300 dpi.
    return printResolution(upright,
                           QSizeF(std::abs(m.m11()) + std::abs(m.m21()), std::abs(m.m12()) + std::abs(m.m22())));
}

std::vector<LowResolution> lowResolutions(const PdfDocument& document)
{
    // The largest drawing of a picture gives its lowest dpi. The map keeps one entry per picture
    // index, ordered by that index.
    std::map<int, double> lowest;
    for (const PdfPage& page : document.pages)
        for (const PdfDraw& draw : page.draws) {
            const double dpi = drawResolution(document, draw);
            const auto found = lowest.find(draw.picture);
            if (found == lowest.end() || dpi < found->second)
                lowest[draw.picture] = dpi;
        }
    std::vector<LowResolution> low;
    for (const auto& [picture, dpi] : lowest)
        if (resolutionTier(dpi) != ResolutionTier::Fine)
            low.push_back(LowResolution{picture, dpi, resolutionTier(dpi)});
    return low;
}

QString lowResolutionNotice(const PdfDocument& document)
{
    QStringList fair, coarse, poor;
    for (const LowResolution& low : lowResolutions(document)) {
        // The value is floored before rounding, so 149.7 dpi reads 149 and never shows the
        // threshold its tier lies below.
        const QString entry = QStringLiteral("%1 (%2 dpi)")
                                  .arg(fileNameOf(document.pictures[static_cast<size_t>(low.picture)].path))
                                  .arg(std::lround(std::floor(low.dpi)));
        (low.tier == ResolutionTier::Poor ? poor : low.tier == ResolutionTier::Coarse ? coarse : fair).append(entry);
    }
    QStringList lines;
    // Poor comes first, then coarse, then fair. Empty tiers add no line, so the result is empty
    // when every picture is fine.
    if (!poor.isEmpty())
        lines += QStringLiteral("Printed below 100 dots per inch, these will look poor: ") + listedNames(poor);
    if (!coarse.isEmpty())
        lines += QStringLiteral("Printed below 150 dots per inch, these may look coarse: ") + listedNames(coarse);
    if (!fair.isEmpty())
        lines += QStringLiteral("Printed below 200 dots per inch, these may look soft up close: ") + listedNames(fair);
    return lines.join(u'\n');
}

} // namespace qm
