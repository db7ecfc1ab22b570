// quillmere-bench: runs the program's real code paths and prints one key=value line per case.
#include "bench/ScanBench.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <cstring>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: quillmere-bench scan DIR\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return usage();
    if (std::strcmp(argv[1], "scan") == 0 && argc == 3)
        return qm::runScanBench(QByteArray(argv[2]));
    return usage();
}
