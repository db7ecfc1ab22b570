#pragma once
// The pictures a document draws, looked at again just before their pages are drawn for a printer
// that takes drawings: the pages then go out one by one and cannot be laid out again, so whatever
// the PDF writer would find while copying (a file gone or changed since it was planned, data that
// turned out damaged) is found first, and the pages are laid out without those pictures.
#include "pdf/PdfDocument.h"
#include "pdf/PdfWriter.h"

#include <atomic>
#include <vector>

namespace qm {

// The pictures drawn that cannot go in any more, each with its reason as the PDF writer gives it,
// in the order the pages draw them. Throws PdfCancelled when stop is set between pictures.
std::vector<PdfLeftOut> recheckPictures(const PdfDocument& document, const std::atomic<bool>* stop = nullptr);

} // namespace qm
