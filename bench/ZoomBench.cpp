/*
 * Decodes every catalogued picture, one after another, with decodeScaledUpright at the given long
 * edge, and counts the results that are not null. It prints that count, the total wall time and
 * the peak memory.
 */
#include "bench/ZoomBench.h"

#include "bench/BenchCatalogue.h"
#include "wizard/ZoomedPictures.h"

#include <chrono>
#include <cstdio>

namespace qm {

int runZoomBench(const QByteArray& folder, int longEdge)
{
    const BenchCatalogue catalogue = scanForBench(folder);
    const auto start = std::chrono::steady_clock::now();
    int decoded = 0;
    for (const auto& record : catalogue.records)
        decoded += decodeScaledUpright(catalogue.folder + record->FileName, longEdge).isNull() ? 0 : 1;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("zoom files=%zu edge=%d decoded=%d ms=%.1f peak_rss_mb=%.1f\n", catalogue.records.size(), longEdge,
                decoded, ms, peakRssMb());
    return 0;
}

} // namespace qm
