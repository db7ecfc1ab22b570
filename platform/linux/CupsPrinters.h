#pragma once
// The CUPS queues this machine can print to, and the built-in PDF printer. Jobs are streamed to
// the scheduler as the PDF is written; no copy is spooled first.
#include "platform/Printers.h"

namespace qm {

class CupsPrinters : public Printers {
public:
    bool builtInPdfPrinter() const override { return true; }
    QStringList installedPrinterNames() override;
    QString defaultPrinter() override;
    std::vector<PrinterDescription> describedPrinters() override;
    PrinterPapers papersOf(const QString& printer) override;
    std::unique_ptr<PrinterJob> startPdfJob(const QString& printer, const QString& title,
                                            const PrinterOptions& options) override;
    PrinterJobState jobState(const QString& printer, int job) override;
};

} // namespace qm
