#pragma once
// The printers installed on Windows, by their own names, and the built-in PDF printer. A Windows
// printer takes its pages as drawings: a job is drawn page by page into the spooler's job (see
// GdiPrintJob), never sent as a PDF. Papers and margins are the driver's own; a job's state is
// the spooler's.
#include "platform/Printers.h"

namespace qm {

class WindowsPrinters : public Printers {
public:
    bool builtInPdfPrinter() const override { return true; }
    QStringList installedPrinterNames() override;
    QString defaultPrinter() override;
    std::vector<PrinterDescription> describedPrinters() override;
    // Each paper is named by the driver's number for it (e.g. "9" for A4), which a job's "media"
    // option gives back.
    PrinterPapers papersOf(const QString& printer) override;
    std::unique_ptr<PrinterJob> startPdfJob(const QString& printer, const QString& title,
                                            const PrinterOptions& options) override;
    bool takesDrawnPages(const QString&) const override { return true; }
    std::unique_ptr<DrawnPrinterJob> startDrawnJob(const QString& printer, const QString& title,
                                                   const PrinterOptions& options, QSizeF sheet) override;
    PrinterJobState jobState(const QString& printer, int job) override;
};

} // namespace qm
