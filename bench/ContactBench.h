#pragma once
#include <QByteArray>

namespace qm {

// A contact sheet of a folder's JPEGs on A4 in both forms: the small form's time against decoding
// every picture once at the scale its copy is made from, its bytes per page, the estimate made
// before writing against the file written, and the full form's bytes.
int runContactBench(const QByteArray& folder);

} // namespace qm
