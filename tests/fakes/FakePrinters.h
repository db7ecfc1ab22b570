#pragma once
// The printers the test installs; counts how often they were asked for.
#include "platform/Printers.h"

namespace qm {

class FakePrinters : public Printers {
public:
    QStringList installedPrinterNames() override
    {
        ++enumerations;
        return names;
    }
    QStringList names;
    int enumerations = 0;
};

} // namespace qm
