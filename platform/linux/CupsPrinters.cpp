#include "platform/linux/CupsPrinters.h"

#include <cups/cups.h>

#include <stdexcept>

namespace qm {

QStringList CupsPrinters::installedPrinterNames()
{
    // Asked of the CUPS server each time (no list is kept), so a queue added meanwhile is seen.
    QStringList names{BuiltInPdfPrinter};
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    for (int i = 0; i < count; ++i)
        if (!dests[i].instance)
            names.append(QString::fromUtf8(dests[i].name));
    cupsFreeDests(count, dests);
    return names;
}

QString CupsPrinters::defaultPrinter()
{
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    const cups_dest_t* chosen = cupsGetDest(nullptr, nullptr, count, dests);
    const QString name = chosen ? QString::fromUtf8(chosen->name) : QString();
    cupsFreeDests(count, dests);
    return name;
}

int CupsPrinters::printPdf(const QString& printer, const QByteArray& pdf, const QString& title, const QString& media)
{
    cups_option_t* options = nullptr;
    int count = cupsAddOption("media", media.toUtf8().constData(), 0, &options);
    count = cupsAddOption("document-format", "application/pdf", count, &options);
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, printer.toUtf8().constData(), pdf.constData(),
                                   title.toUtf8().constData(), count, options);
    cupsFreeOptions(count, options);
    if (job == 0)
        throw std::runtime_error(cupsLastErrorString());
    return job;
}

} // namespace qm
