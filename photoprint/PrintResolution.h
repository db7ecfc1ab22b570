#pragma once
// How finely each picture prints at the size it is drawn: dots per inch, and the tier a user is
// told of — fine from 200, fair below, coarse below 150, poor below 100.
#include "pdf/PdfDocument.h"

#include <QString>

#include <vector>

namespace qm {

enum class ResolutionTier { Fine, Fair, Coarse, Poor };

ResolutionTier resolutionTier(double dpi);

// Dots per inch of one drawing of a picture on its page: the smaller of both directions.
double drawResolution(const PdfDocument& document, const PdfDraw& draw);

struct LowResolution {
    int picture = 0; // index into the document's pictures
    double dpi = 0;  // its lowest on any page
    ResolutionTier tier = ResolutionTier::Fair;
};

// The pictures printed below 200 dots per inch, in the document's order.
std::vector<LowResolution> lowResolutions(const PdfDocument& document);

// The same as a few lines for the user, the worst first; empty when every picture prints fine.
QString lowResolutionNotice(const PdfDocument& document);

} // namespace qm
