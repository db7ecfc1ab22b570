#include "bench/ThumbsBench.h"

#include "bench/BenchCatalogue.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace qm {

int runThumbsBench(const QByteArray& folder)
{
    BenchCatalogue catalogue = scanForBench(folder);
    std::vector<double> times = buildAllThumbnails(catalogue);
    qint64 bytes = 0;
    for (const auto& record : catalogue.records)
        bytes += record->ThumbStream ? record->ThumbStream->size() : 0;
    const double total = std::accumulate(times.begin(), times.end(), 0.0);
    std::sort(times.begin(), times.end());
    const double median = times.empty() ? 0.0 : times[times.size() / 2];
    std::printf("thumbs files=%zu total_ms=%.1f median_ms=%.2f thumb_bytes=%lld peak_rss_mb=%.1f\n",
                catalogue.records.size(), total, median, static_cast<long long>(bytes), peakRssMb());
    return 0;
}

} // namespace qm
