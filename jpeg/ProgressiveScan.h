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

// The same for a sequential (baseline or extended) frame, whose every scan covers all 64
// coefficients at full precision: a band or a bit position there is progressive data mislabelled,
// which readers draw as noise.
bool validSequentialScan(const std::uint8_t* scanHeader, qint64 length);

// The one of the two that the frame calls for.
inline bool validScan(const std::uint8_t* scanHeader, qint64 length, bool progressive)
{
    return progressive ? validProgressiveScan(scanHeader, length) : validSequentialScan(scanHeader, length);
}

} // namespace qm
