#pragma once
// Writes a PdfDocument as a PDF file: every picture one image XObject whose data is its JPEG file's
// bytes unchanged (/DCTDecode), read from the file while the PDF is written. The file appears
// complete or not at all.
#include "pdf/PdfDocument.h"

#include <QByteArray>

#include <functional>
#include <stdexcept>

namespace qm {

class PdfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PdfCancelled : public PdfError {
public:
    PdfCancelled() : PdfError("Cancelled") {}
};

// Told how many pages are written so far, and of how many; false cancels the writing.
using PdfProgress = std::function<bool(int pagesDone, int pageCount)>;

// Writes to a temporary file in the target's folder and renames it over the target when complete;
// after a failure or a cancel no new file is left and an existing target is as it was. Throws
// PdfError (PdfCancelled when progress said stop).
void writePdf(const PdfDocument& document, const QByteArray& target, const PdfProgress& progress = {});

} // namespace qm
