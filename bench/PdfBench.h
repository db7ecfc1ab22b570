#pragma once
// Times the whole PDF job on real files: headers read, pages laid out (full page photo on A4) and
// the PDF written with each picture embedded unchanged.
#include <QByteArray>

#include <vector>

namespace qm {

int runPdfBench(const QByteArray& output, const std::vector<QByteArray>& pictures);

} // namespace qm
