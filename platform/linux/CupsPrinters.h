#pragma once
// The CUPS queues this machine can print to, and the built-in PDF printer.
#include "platform/Printers.h"

namespace qm {

class CupsPrinters : public Printers {
public:
    QStringList installedPrinterNames() override;
    QString defaultPrinter() override;
    int printPdf(const QString& printer, const QByteArray& pdf, const QString& title, const QString& media) override;
};

} // namespace qm
