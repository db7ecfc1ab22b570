#pragma once
// The program's command line as the program keeps paths: UTF-8 bytes on Windows, whatever the
// code page; the bytes as given on Linux.
#include <QByteArray>

#include <vector>

namespace qm {

// One element for each of argv[0] .. argv[argc - 1], the program's name first. argv may be what
// QApplication left of it: Windows gives back only the arguments argv still holds.
std::vector<QByteArray> programArguments(int argc, char** argv);

} // namespace qm
