#include "platform/linux/CupsPrinters.h"

#include <cups/cups.h>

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

} // namespace qm
