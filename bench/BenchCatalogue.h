#pragma once
// A folder's catalogue for the benchmarks, listed and (optionally) built as the program does.
#include "catalogue/Catalogue.h"

#include <QByteArray>

namespace qm {

struct BenchCatalogue {
    QByteArray folder; // ends in "/"
    Catalogue records;
};

BenchCatalogue scanForBench(const QByteArray& folder);

// Builds every stored thumbnail on this thread, in catalogue order; returns each build's time in ms.
std::vector<double> buildAllThumbnails(BenchCatalogue& catalogue);

// The peak resident set size of this process so far, in MB.
double peakRssMb();

} // namespace qm
