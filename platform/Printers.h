#pragma once
// The installed printers, asked anew at every call.
#include <QStringList>

namespace qm {

// The printer built into the program: it writes the PDF file itself, so it is always there.
inline const QString BuiltInPdfPrinter = QStringLiteral("Quillmere PDF");

class Printers {
public:
    virtual ~Printers() = default;
    // The names of every installed printer and printer connection.
    virtual QStringList installedPrinterNames() = 0;
    // The system's default printer, or "" when it has none.
    virtual QString defaultPrinter() = 0;
    // Sends a PDF file to a queue as one job with the paper as its media option; returns the job's
    // number once the queue has accepted it. Throws std::runtime_error with the system's reason.
    virtual int printPdf(const QString& printer, const QByteArray& pdf, const QString& title, const QString& media) = 0;
};

} // namespace qm
