/*
 * Each argv entry, program name first, becomes one byte array unchanged, and an argument names
 * only one picture, itself.
 */
#include "platform/ProgramArguments.h"

namespace qm {

std::vector<QByteArray> programArguments(int argc, char** argv) { return {argv, argv + argc}; }

std::vector<QByteArray> applicationArguments(int argc, char** argv) { return {argv, argv + argc}; }

std::vector<QByteArray> picturesNamedBy(const QByteArray& argument) { return {argument}; }

} // namespace qm
