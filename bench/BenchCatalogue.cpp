/*
 * Lists a folder's JPEGs into a catalogue, times the stored-thumbnail build of each record one at
 * a time, and reads the process's peak memory.
 */
#include "bench/BenchCatalogue.h"

#include "catalogue/CatalogueScan.h"
#include "catalogue/FolderPaths.h"
#include "thumbs/StoredThumbBuilder.h"

#include <chrono>
#include <cstdio>
#include <sys/resource.h>

namespace qm {

BenchCatalogue scanForBench(const QByteArray& folder)
{
    BenchCatalogue catalogue;
    catalogue.folder = folderPathsFor(folder).Folder;
    appendJpegRecords(listFolderFiles(catalogue.folder), catalogue.records);
    return catalogue;
}

std::vector<double> buildAllThumbnails(BenchCatalogue& catalogue)
{
    JpegCodec codec;
    // Messages from the builder are printed to standard error.
    StoredThumbBuilder builder(codec, catalogue.folder, 255, 255, [](const QString& text) {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    });
    std::vector<double> times;
    for (auto& record : catalogue.records) {
        const auto start = std::chrono::steady_clock::now();
        // Each time covers only that record's BuildStoredThumb call.
        builder.BuildStoredThumb(*record);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return times;
}

double peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is taken as kilobytes, as Linux reports it, so dividing by 1024 gives megabytes.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

} // namespace qm
