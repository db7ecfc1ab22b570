#pragma once
// Whether a scan of a progressive frame is one libjpeg decodes: a DC scan covers coefficient 0
// alone, an AC scan one component's band within 1 .. 63, a refinement lowers the bit position by
// one. PDF readers draw nothing of a picture with any other scan.
#include <QtGlobal>

#include <cstdint>

namespace qm {

// Given a start-of-scan segment's data (after its length). A segment too short to tell passes:
// libjpeg refuses it as damage of its own.
bool validProgressiveScan(const std::uint8_t* scanHeader, qint64 length);

} // namespace qm
