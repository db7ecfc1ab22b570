#pragma once
// The program's command line as the program keeps paths: UTF-8 bytes on Windows, whatever the
// code page (the C runtime's argv holds the ANSI code page, which cannot hold most names); the
// bytes as given on Linux. Each gives one element for each of argv[0] .. argv[argc - 1].
#include <QByteArray>

#include <vector>

namespace qm {

// For a program without a QCoreApplication: the whole command line.
std::vector<QByteArray> programArguments(int argc, char** argv);

// Once QCoreApplication (or QApplication) has taken its own options out of argc and argv: what is
// left. Windows reads the wide command line through QCoreApplication::arguments(), which knows
// what was taken out.
std::vector<QByteArray> applicationArguments(int argc, char** argv);

// The pictures a picture argument names: itself on Linux, whose shells expand patterns; on
// Windows, where cmd and PowerShell pass "*.jpg" on as typed, the files a pattern matches.
std::vector<QByteArray> picturesNamedBy(const QByteArray& argument);

} // namespace qm
