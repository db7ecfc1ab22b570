#pragma once
// Writes a PdfDocument as a PDF: every picture one image XObject whose data is its JPEG file's bytes
// unchanged (/DCTDecode), read from the file while the PDF is written.
#include "pdf/PdfDocument.h"
#include "pdf/PdfSink.h"

#include <QByteArray>

#include <functional>

namespace qm {

// Told how many bytes are written so far and about how many there will be; false stops the
// writing. Called between pages and between chunks of a picture's data, so a stop is quick.
using PdfProgress = std::function<bool(qint64 bytesDone, qint64 bytesTotal)>;

// Writes the whole document into the sink. Throws PdfError (PdfCancelled when progress said
// stop); the sink then holds part of a PDF, which its owner throws away.
void writePdf(const PdfDocument& document, PdfSink& sink, const PdfProgress& progress = {});

// Writes into a file that replaces target only once it is complete (see AtomicFile).
void writePdf(const PdfDocument& document, const QByteArray& target, const PdfProgress& progress = {});

// What writePdf reports as the total: the pictures' data and a little for each page.
qint64 estimatedPdfBytes(const PdfDocument& document);

} // namespace qm
