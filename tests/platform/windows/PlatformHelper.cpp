// A process for what only another process shows: the command line it was given as the platform
// layer reads it, and a whole-file write interrupted by a console control event.
//   arguments [ARG...]              each argument, hexadecimal UTF-8, one a line
//   application-arguments [ARG...]  the same, once QCoreApplication has taken its own options out
//   hold TARGET                     writes part of TARGET, says "writing", waits to be interrupted
//   output-is PATH                  exits with 0 when its standard output is the file at PATH, else 1
#include "platform/ProgramArguments.h"
#include "platform/StandardStreams.h"
#include "platform/WholeFile.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace {

int print(const std::vector<QByteArray>& arguments)
{
    for (const QByteArray& argument : arguments)
        std::printf("%s\n", argument.toHex().constData());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "arguments") == 0)
        return print(qm::programArguments(argc, argv));
    if (argc >= 2 && std::strcmp(argv[1], "application-arguments") == 0) {
        QCoreApplication application(argc, argv);
        return print(qm::applicationArguments(argc, argv));
    }
    if (argc == 3 && std::strcmp(argv[1], "hold") == 0) {
        qm::WholeFile::removeTemporaryOnInterrupt();
        qm::WholeFile file(qm::programArguments(argc, argv)[2]);
        file.write("part of it", 10);
        std::printf("writing\n");
        std::fflush(stdout);
        // The test interrupts it long before this.
        std::this_thread::sleep_for(std::chrono::seconds(60));
        return 3;
    }
    if (argc == 3 && std::strcmp(argv[1], "output-is") == 0)
        return qm::standardOutputIs(qm::programArguments(argc, argv)[2]) ? 0 : 1;
    return 2;
}
