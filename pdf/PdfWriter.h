#pragma once
// Writes a PdfDocument as a PDF: every picture one image XObject whose data is its JPEG file's bytes
// unchanged (/DCTDecode), read from the file while the PDF is written.
#include "pdf/PdfDocument.h"
#include "pdf/PdfSink.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <vector>

namespace qm {

// Told how many bytes are written so far and about how many there will be; false stops the
// writing. Called between pages and between chunks of a picture's data, so a stop is quick.
using PdfProgress = std::function<bool(qint64 bytesDone, qint64 bytesTotal)>;

// A picture left out while the PDF was written: it changed since it was planned, its data turned
// out damaged, or its copy could not be made. The pages are made without it.
struct PdfLeftOut {
    int picture = 0; // index into PdfDocument::pictures
    QString reason;
};

// Not one picture could go in while the PDF was written: nothing worth keeping was made.
class PdfNothingLeft : public PdfError {
public:
    explicit PdfNothingLeft(std::vector<PdfLeftOut> leftOut)
        : PdfError("nothing to write: no picture could go in"), m_leftOut(std::move(leftOut))
    {
    }
    const std::vector<PdfLeftOut>& leftOut() const { return m_leftOut; }

private:
    std::vector<PdfLeftOut> m_leftOut;
};

// Writes the whole document into the sink; each picture is inspected again on the file as it is
// opened for copying, so what goes in is what was checked. Throws PdfError (PdfCancelled when
// progress said stop, or stop was set while a picture's copy was being made); the sink then holds
// part of a PDF, which its owner throws away.
std::vector<PdfLeftOut> writePdf(const PdfDocument& document, PdfSink& sink, const PdfProgress& progress = {},
                                 const std::atomic<bool>* stop = nullptr);

// Writes into a file that replaces target only once it is complete (see AtomicFile). A target
// that is one of the pictures is refused before anything is written. A stop set before the file is
// in place throws PdfCancelled and leaves the target as it was; once the call returns, the file is
// in place.
std::vector<PdfLeftOut> writePdf(const PdfDocument& document, const QByteArray& target,
                                 const PdfProgress& progress = {}, const std::atomic<bool>* stop = nullptr);

// What writePdf reports as the total: the pictures' data and a little for each page.
qint64 estimatedPdfBytes(const PdfDocument& document);

} // namespace qm
