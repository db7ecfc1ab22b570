/*
 * Holds a fixed table of named paper sizes in points and looks it up both ways: an exact name
 * gives a size, and a size within three points gives a name. Both lookups walk the table in order,
 * so the first matching row wins.
 */
#include "photoprint/StandardPapers.h"

#include <cmath>
#include <cstring>

namespace qm {

namespace {

// ISO 216 and 269, ANSI and JIS sizes: their millimetres or inches rounded to whole points.
constexpr StandardPaper Table[] = {
    {"A0", 2384, 3370},        {"A1", 1684, 2384},         {"A2", 1191, 1684},
    {"A3", 842, 1191},         {"A4", 595, 842},           {"A5", 420, 595},
    {"A6", 298, 420},          {"A7", 210, 298},           {"A8", 147, 210},
    {"A9", 105, 147},          {"A10", 74, 105},           {"B0", 2835, 4008},
    {"B1", 2004, 2835},        {"B2", 1417, 2004},         {"B3", 1001, 1417},
    {"B4", 709, 1001},         {"B5", 499, 709},           {"B6", 354, 499},
    {"JIS B4", 729, 1032},     {"JIS B5", 516, 729},       {"Letter", 612, 792},
    {"Legal", 612, 1008},      {"Executive", 522, 756},    {"Statement", 396, 612},
    {"Tabloid", 792, 1224},    {"Ledger", 1224, 792},      {"Folio", 595, 935},
    {"Envelope C4", 649, 918}, {"Envelope C5", 459, 649},  {"Envelope C6", 323, 459},
    {"Envelope DL", 312, 624}, {"Envelope #10", 297, 684}, {"Envelope Monarch", 279, 540},
};

} // namespace

std::span<const StandardPaper> standardPapers() { return Table; }

// The match is exact and case-sensitive through strcmp, so name must be a valid C string. An
// unknown name returns a default QSizeF, which is invalid rather than 0 x 0.
QSizeF standardPaperSize(const char* name)
{
    for (const StandardPaper& paper : Table)
        if (std::strcmp(paper.name, name) == 0)
            return {paper.width, paper.height};
    return {};
}

// Width and height are compared separately, so only a row stored in the same orientation matches:
// 792 x 1224 names "Tabloid", while 1224 x 792 names "Ledger".
QString standardPaperName(QSizeF sizePt)
{
    // Three points is about a millimetre, enough to absorb a driver's rounding: a size of 297 x
    // 420 still names A6 (298 x 420).
    constexpr double Tolerance = 3;
    for (const StandardPaper& paper : Table)
        if (std::abs(paper.width - sizePt.width()) <= Tolerance &&
            std::abs(paper.height - sizePt.height()) <= Tolerance)
            return QString::fromLatin1(paper.name);
    return {};
}

} // namespace qm
