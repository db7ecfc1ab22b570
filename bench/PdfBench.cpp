/*
 * Times planning and writing an A4 PDF of the given pictures, and compares it with a durable copy
 * of the same files. One first run is timed alone. Then Runs rounds alternate the PDF job and the
 * copy, so both feel the same machine load. The two medians, their ratio, the output's size and
 * the peak memory are printed. A PdfError ends the bench with status 1, and so does a failed copy,
 * after the copy's file is removed.
 */
#include "bench/PdfBench.h"

#include "bench/BenchCatalogue.h"
#include "bench/Timing.h"
#include "pdf/PdfWriter.h"
#include "photoprint/PhotoJob.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace qm {

namespace {

constexpr int Runs = 15;

// What `cat FILES > out && sync out and its folder` does: every byte read and written once through
// a buffer, then made durable.
bool durableCopy(const std::vector<QByteArray>& pictures, const QByteArray& output)
{
    // Truncated on every open, so each round writes the whole copy again.
    const int out = ::open(output.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0)
        return false;
    std::vector<char> buffer(128 * 1024);
    bool ok = true;
    for (const QByteArray& picture : pictures) {
        const int in = ::open(picture.constData(), O_RDONLY | O_CLOEXEC);
        ok = ok && in >= 0;
        // Reads until end of file or an error; a short or failed write clears ok and stops the
        // copying, but later pictures are still opened and closed.
        for (ssize_t n; ok && (n = ::read(in, buffer.data(), buffer.size())) > 0;)
            ok = ::write(out, buffer.data(), static_cast<size_t>(n)) == n;
        if (in >= 0)
            ::close(in);
    }
    ok = ok && ::fsync(out) == 0;
    ::close(out);
    // The folder to sync: "/a/b.pdf" gives "/a", "/b.pdf" gives "/" through the max with 1, and a
    // bare name gives ".".
    const int slash = output.lastIndexOf('/');
    const int folder = ::open(slash < 0 ? "." : output.left(std::max(slash, 1)).constData(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return ok;
}

} // namespace

int runPdfBench(const QByteArray& output, const std::vector<QByteArray>& pictures)
{
    PhotoJobOptions options;
    options.paper = *paperNamed(QStringLiteral("A4"));
    options.title = QStringLiteral("Benchmark");
    const auto job = [&] {
        const PhotoJob planned = planPhotoJob(pictures, options);
        writePdf(planned.document, output);
    };
    double first = 0;
    const QByteArray copy = output + ".copy";
    bool copied = true;
    std::pair<double, double> medians;
    try {
        first = timeMs(job);
        // copied is joined with every round's result, so one failed copy makes it false for good.
        medians = alternatingMediansMs(Runs, job, [&] { copied = durableCopy(pictures, copy) && copied; });
    } catch (const PdfError& error) {
        std::fprintf(stderr, "quillmere-bench: %s\n", error.what());
        return 1;
    }
    ::unlink(copy.constData());
    if (!copied) {
        std::fprintf(stderr, "quillmere-bench: cannot copy the pictures beside %s\n", output.constData());
        return 1;
    }
    struct stat written;
    // Reports 0 bytes when the output cannot be stat'ed.
    const long long bytes = ::stat(output.constData(), &written) == 0 ? static_cast<long long>(written.st_size) : 0;
    const auto [median, copyMedian] = medians;
    std::printf("pdf files=%zu ms=%.1f bytes=%lld peak_rss_mb=%.1f runs=%d median_ms=%.1f copy_median_ms=%.1f "
                "ratio_to_copy=%.2f\n",
                pictures.size(), first, bytes, peakRssMb(), Runs, median, copyMedian, median / copyMedian);
    return 0;
}

} // namespace qm
