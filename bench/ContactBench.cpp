/*
 * Benchmarks a contact sheet of a folder's JPEGs on A4. It plans and writes the small form, and
 * decodes each placed picture once for comparison. It then plans and writes the full form and
 * prints one line of sizes, times, estimate errors and peak memory. Both PDFs go to a temporary
 * folder.
 */
#include "bench/ContactBench.h"

#include "bench/BenchCatalogue.h"
#include "catalogue/FolderPaths.h"
#include "jpeg/JpegCodec.h"
#include "pdf/PdfWriter.h"
#include "photoprint/PhotoJob.h"

#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <sys/stat.h>

namespace qm {

namespace {

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

long long fileBytes(const QByteArray& path)
{
    struct stat written;
    // A file that cannot be stat'ed counts as 0 bytes, which the percentages below report as 0.
    return ::stat(path.constData(), &written) == 0 ? static_cast<long long>(written.st_size) : 0;
}

} // namespace

int runContactBench(const QByteArray& folder)
{
    const BenchCatalogue catalogue = scanForBench(folder);
    std::vector<QByteArray> paths;
    for (const auto& record : catalogue.records)
        paths.push_back(pathInFolder(catalogue.folder, record->FileName));
    QTemporaryDir dir;
    const QByteArray smallPdf = QFile::encodeName(dir.path()) + "/small.pdf";
    const QByteArray fullPdf = QFile::encodeName(dir.path()) + "/full.pdf";
    PhotoJobOptions options;
    options.paper = *paperNamed(QStringLiteral("A4"));
    options.layout = *layoutNamed(QStringLiteral("contact"));
    options.title = QStringLiteral("Contact sheet");
    try {
        // The sheet's time covers planning, estimating and writing together.
        auto start = std::chrono::steady_clock::now();
        const PhotoJob small = planPhotoJob(paths, options);
        const qint64 estimate = estimatedPdfBytes(small.document);
        writePdf(small.document, smallPdf);
        const double sheetMs = msSince(start);

        // The same pictures decoded once each, at the scale their copies are made from.
        start = std::chrono::steady_clock::now();
        JpegCodec codec;
        for (const PdfPicture& picture : small.document.pictures) {
            codec.loadFromFile(picture.path);
            codec.setScale(1);
            // For a reduced copy, scales 8, 4, 2 and 1 are tried in turn, and the first whose
            // output covers the copy in both directions is kept; if none does, the loop ends at 1.
            // For orientation 5 and above, the copy's width and height are swapped first, so a
            // copy of 600 x 400 is compared as 400 x 600. Pictures that are not reduced decode at
            // scale 1.
            if (picture.reducedFrom) {
                const bool turned = picture.reducedFrom->orientation >= 5;
                const int w = turned ? picture.header.height : picture.header.width;
                const int h = turned ? picture.header.width : picture.header.height;
                for (const int scale : {8, 4, 2, 1}) {
                    codec.setScale(scale);
                    if (codec.scaledWidth() >= w && codec.scaledHeight() >= h)
                        break;
                }
            }
            Bitmap24 decoded;
            codec.decode(decoded);
        }
        const double decodeMs = msSince(start);

        // The full form reuses the same options, with only the contact pictures changed.
        options.contactPictures = ContactPictures::Full;
        const PhotoJob full = planPhotoJob(paths, options);
        const qint64 fullEstimate = estimatedPdfBytes(full.document);
        writePdf(full.document, fullPdf);
        const long long fullBytes = fileBytes(fullPdf);
        const long long bytes = fileBytes(smallPdf);
        const size_t pages = small.document.pages.size();
        // Zero pages, a zero decode time or a zero file size print 0 instead of dividing. An
        // estimate of 1,100,000 bytes for a 1,000,000-byte file prints estimate_error=10.0%.
        std::printf("contact files=%zu pages=%zu small_bytes=%lld mb_per_page=%.2f ms=%.1f decode_ms=%.1f "
                    "ratio=%.2f estimate_bytes=%lld estimate_error=%.1f%% full_bytes=%lld full_estimate_error=%.2f%% "
                    "peak_rss_mb=%.1f\n",
                    paths.size(), pages, bytes, pages ? bytes / 1048576.0 / static_cast<double>(pages) : 0.0, sheetMs,
                    decodeMs, decodeMs > 0 ? sheetMs / decodeMs : 0.0, static_cast<long long>(estimate),
                    bytes ? 100.0 * static_cast<double>(estimate - bytes) / static_cast<double>(bytes) : 0.0, fullBytes,
                    fullBytes ? 100.0 * static_cast<double>(fullEstimate - fullBytes) / static_cast<double>(fullBytes)
                              : 0.0,
                    peakRssMb());
    } catch (const std::exception& error) {
        // Any standard exception from planning, decoding or writing ends the run with status 1.
        std::fprintf(stderr, "quillmere-bench: %s\n", error.what());
        return 1;
    }
    return 0;
}

} // namespace qm
