// quillmere-bench: runs the program's real code paths and prints one key=value line per case.
#include "bench/CaptionsBench.h"
#include "bench/ContactBench.h"
#include "bench/GridBench.h"
#include "bench/PaintBench.h"
#include "bench/PdfBench.h"
#include "bench/ScanBench.h"
#include "bench/ThumbsBench.h"
#include "bench/WizardBench.h"
#include "bench/ZoomBench.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: quillmere-bench scan DIR | thumbs DIR | thumbs-cache DIR | grid N | paint DIR SIZE | "
                         "pdf OUT.pdf FILE... | wizard "
                         "DIR | captions PICTURE.jpg | contact DIR | zoom DIR EDGE\n");
    // Status 2 marks bad usage, apart from the 1 that benches return on failure.
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // Every command needs at least one argument after its name.
    if (argc < 3)
        return usage();
    // The commands handled before the QApplication below run without creating one.
    if (std::strcmp(argv[1], "scan") == 0)
        return qm::runScanBench(QByteArray(argv[2]));
    if (std::strcmp(argv[1], "thumbs") == 0)
        return qm::runThumbsBench(QByteArray(argv[2]));
    if (std::strcmp(argv[1], "thumbs-cache") == 0)
        return qm::runThumbsCacheBench(QByteArray(argv[2]));
    if (std::strcmp(argv[1], "contact") == 0)
        return qm::runContactBench(QByteArray(argv[2]));
    if (std::strcmp(argv[1], "captions") == 0)
        return qm::runCaptionsBench(QByteArray(argv[2]));
    // pdf needs an output path and at least one picture; every argument after the output is a
    // picture.
    if (std::strcmp(argv[1], "pdf") == 0 && argc >= 4)
        return qm::runPdfBench(QByteArray(argv[2]), std::vector<QByteArray>(argv + 3, argv + argc));
    // zoom takes exactly a folder and an edge; atoi gives 0 for text that is not a number.
    if (std::strcmp(argv[1], "zoom") == 0 && argc == 4)
        return qm::runZoomBench(QByteArray(argv[2]), std::atoi(argv[3]));
    // Offscreen unless the caller chose a platform, so grid, wizard and paint run without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (std::strcmp(argv[1], "grid") == 0)
        return qm::runGridBench(std::atoi(argv[2]));
    if (std::strcmp(argv[1], "wizard") == 0)
        return qm::runWizardBench(QByteArray(argv[2]));
    if (std::strcmp(argv[1], "paint") == 0 && argc == 4)
        return qm::runPaintBench(QByteArray(argv[2]), std::atoi(argv[3]));
    // Unknown commands end here, and so do pdf, zoom and paint given the wrong number of
    // arguments.
    return usage();
}
