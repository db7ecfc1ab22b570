#pragma once
// A print job for a printer that takes its pages as drawings rather than as a PDF: each page is
// painted on a device of the printer's pixels whose origin is the sheet's top left corner, and
// the spooler keeps the pages until the document ends. Used on the thread that started it; going
// away before finish() aborts the job, so nothing of it stays in the queue or is printed.
class QPaintDevice;

namespace qm {

class DrawnPrinterJob {
public:
    virtual ~DrawnPrinterJob() = default;
    // The spooler's number for the job.
    virtual int number() const = 0;
    // The page being drawn. A painter is begun on it for the page and ended before newPage() or
    // finish(). Its resolution is the device's own (physicalDpiX/Y), its size the whole sheet as the
    // printer takes it (a paper its driver describes long edge first stands landscape).
    virtual QPaintDevice& page() = 0;
    // Ends the page and starts the next. Throws std::runtime_error with the spooler's reason.
    virtual void newPage() = 0;
    // Ends the last page and the document; the printer then prints it. Throws std::runtime_error.
    virtual void finish() = 0;
};

} // namespace qm
