#include "platform/ProgramArguments.h"

namespace qm {

std::vector<QByteArray> programArguments(int argc, char** argv) { return {argv, argv + argc}; }

std::vector<QByteArray> applicationArguments(int argc, char** argv) { return {argv, argv + argc}; }

} // namespace qm
