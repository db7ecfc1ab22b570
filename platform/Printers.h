#pragma once
// The installed printers, asked anew at every call, and print jobs streamed to them. Every call
// may wait on a print server: callers keep them off the GUI thread or bound them in time.
#include "platform/DrawnPrinterJob.h"

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace qm {

// The printer built into the program: it writes the PDF file itself, so it is always there.
inline const QString BuiltInPdfPrinter = QStringLiteral("Quillmere PDF");

// A document on its way to a queue, its data sent as it is written. Going away before finish()
// cancels the job, so nothing is printed.
class PrinterJob {
public:
    virtual ~PrinterJob() = default;
    // The queue's number for the job.
    virtual int number() const = 0;
    // Throws std::runtime_error with the server's reason.
    virtual void write(const char* data, std::size_t size) = 0;
    // Ends the document; the queue then prints it. Throws std::runtime_error.
    virtual void finish() = 0;
};

// What the queue says of a job.
struct PrinterJobState {
    enum class Kind { Unknown, Pending, Held, Processing, Stopped, Cancelled, Aborted, Completed };
    Kind kind = Kind::Unknown;
    QString reason; // the printer's state message, when it has one
    // The server cannot reach the printer (switched off, unplugged, away): the job waits in the
    // queue and goes on when the printer answers again.
    bool printerNotAnswering = false;
};

// A queue as its printer describes itself.
struct PrinterDescription {
    QString name;     // the queue's name, which jobs are sent to
    QString info;     // the printer's description, e.g. "Office colour laser" ("" when it has none)
    QString location; // where it stands, e.g. "Room 2" ("" when not said)
};

// A paper size a printer takes, with the edges it cannot print on, in hundredths of a millimetre.
struct PrinterMedia {
    QString name;  // the PWG media name, e.g. "iso_a4_210x297mm"
    QString label; // as the print server names it for people, e.g. "A4"
    int width = 0, length = 0;
    int left = 0, bottom = 0, right = 0, top = 0;
};

struct PrinterPapers {
    std::vector<PrinterMedia> media; // every size and variant the printer takes
    QString defaultMedia;            // the name of the printer's default, "" when it has none
};

// Job options by their IPP names, e.g. {"media", "iso_a4_210x297mm"}.
using PrinterOptions = std::vector<std::pair<QByteArray, QByteArray>>;

class Printers {
public:
    virtual ~Printers() = default;
    // Whether BuiltInPdfPrinter is among the installed printers; known without asking a server.
    virtual bool builtInPdfPrinter() const = 0;
    // The names of every installed printer and printer connection. The listings throw
    // std::runtime_error with the print server's own words when it refuses to list.
    virtual QStringList installedPrinterNames() = 0;
    // The system's default printer, or "" when it has none.
    virtual QString defaultPrinter() = 0;
    // Every installed queue with its printer's own description.
    virtual std::vector<PrinterDescription> describedPrinters() = 0;
    // The papers a queue's printer takes; empty when the printer does not say. Throws
    // std::runtime_error with the print server's words when it cannot answer for the queue.
    virtual PrinterPapers papersOf(const QString& printer) = 0;
    // Creates a job for a PDF on the queue and opens its document. Throws std::runtime_error with
    // the server's reason.
    virtual std::unique_ptr<PrinterJob> startPdfJob(const QString& printer, const QString& title,
                                                    const PrinterOptions& options) = 0;
    // Whether the printer takes its pages as drawings (startDrawnJob) rather than as a PDF
    // (startPdfJob); known without asking the printer. Printers that take PDF alone say no.
    virtual bool takesDrawnPages(const QString&) const { return false; }
    // Creates a job of drawn pages on the printer, its first page ready to be drawn on: sheets of
    // the paper the options' "media" names (a PrinterMedia name), or of paper's size (points, width
    // and length as the printer lists it) where it has none of that name. The pages stand as the
    // printer takes the sheet: the caller turns what it draws to their shape. Throws
    // std::runtime_error with the spooler's reason; a printer that takes PDF alone always throws.
    virtual std::unique_ptr<DrawnPrinterJob> startDrawnJob(const QString& printer, const QString&,
                                                           const PrinterOptions&, QSizeF)
    {
        throw std::runtime_error(printer.toStdString() + " takes its pages as a PDF, not as drawings");
    }
    // What the queue says of one of its jobs now, a PDF's or a drawn one's.
    virtual PrinterJobState jobState(const QString& printer, int job) = 0;
};

} // namespace qm
