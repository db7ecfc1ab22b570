#include "bench/ScanBench.h"

#include "catalogue/CatalogueScan.h"
#include "grid/TIntList.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace qm {

int runScanBench(const QByteArray& folder)
{
    // The median of several runs: the first warms the directory cache like any later opening.
    constexpr int runs = 7;
    std::vector<double> times;
    size_t files = 0;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        Catalogue catalogue;
        TIntList items;
        appendJpegRecords(listFolderFiles(folder), catalogue);
        for (size_t index = 0; index < catalogue.size(); ++index)
            items.add(static_cast<qint64>(index));
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        files = catalogue.size();
    }
    std::sort(times.begin(), times.end());
    std::printf("scan files=%zu ms=%.2f runs=%d\n", files, times[runs / 2], runs);
    return 0;
}

} // namespace qm
