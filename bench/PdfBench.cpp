#include "bench/PdfBench.h"

#include "bench/BenchCatalogue.h"
#include "pdf/PdfWriter.h"
#include "photoprint/PhotoJob.h"

#include <chrono>
#include <cstdio>
#include <sys/stat.h>

namespace qm {

int runPdfBench(const QByteArray& output, const std::vector<QByteArray>& pictures)
{
    PhotoJobOptions options;
    options.paper = *paperNamed(QStringLiteral("A4"));
    options.title = QStringLiteral("Benchmark");
    const auto start = std::chrono::steady_clock::now();
    try {
        const PhotoJob job = planPhotoJob(pictures, options);
        writePdf(job.document, output);
    } catch (const PdfError& error) {
        std::fprintf(stderr, "quillmere-bench: %s\n", error.what());
        return 1;
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    struct stat written;
    const long long bytes = ::stat(output.constData(), &written) == 0 ? static_cast<long long>(written.st_size) : 0;
    std::printf("pdf files=%zu ms=%.1f bytes=%lld peak_rss_mb=%.1f\n", pictures.size(), ms, bytes, peakRssMb());
    return 0;
}

} // namespace qm
