#pragma once
// Times the whole PDF job on real files: headers read, pages laid out (full page photo on A4) and
// the PDF written with each picture embedded unchanged; against a durable copy of the same files
// made in the same run (read and written as cat does, then the file and its folder synced), the
// floor a job that copies the files cannot go below.
#include <QByteArray>

#include <vector>

namespace qm {

int runPdfBench(const QByteArray& output, const std::vector<QByteArray>& pictures);

} // namespace qm
