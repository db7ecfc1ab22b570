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
};

} // namespace qm
