#include "bench/ScanBench.h"

#include "bench/Timing.h"
#include "catalogue/CatalogueScan.h"
#include "grid/TIntList.h"

#include <cstdio>

namespace qm {

int runScanBench(const QByteArray& folder)
{
    // The median of several runs: the first warms the directory cache like any later opening.
    size_t files = 0;
    const double ms = medianMs(7, [&] {
        Catalogue catalogue;
        TIntList items;
        appendJpegRecords(listFolderFiles(folder), catalogue);
        for (size_t index = 0; index < catalogue.size(); ++index)
            items.add(static_cast<qint64>(index));
        files = catalogue.size();
    });
    std::printf("scan files=%zu ms=%.2f\n", files, ms);
    return 0;
}

} // namespace qm
