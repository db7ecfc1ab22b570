#pragma once
// The papers a print queue offers, made from what its printer says it takes: one paper per size,
// with the printer's margins, and whether the printer also prints that size borderless.
#include "photoprint/Paper.h"
#include "platform/Printers.h"

#include <vector>

namespace qm {

// One paper per size (variants of a size within half a millimetre are one paper), in the printer's
// order with its default first. A size the printer takes only borderless has margins of 0.
std::vector<Paper> papersOfPrinter(const PrinterPapers& printer);

// The papers in the order a user looks for them: photo sizes (smallest first), the common office
// sizes, the rest by size, envelopes last. Lists differ from printer to printer; this order does not.
std::vector<Paper> inChoosingOrder(std::vector<Paper> papers);

} // namespace qm
