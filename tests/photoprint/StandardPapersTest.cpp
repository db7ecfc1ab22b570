// The paper table: every size is its millimetres or inches in whole points, the built-in papers
// keep the sizes their pages have always had, and a size is named only in its own orientation.
#include "photoprint/StandardPapers.h"
#include "photoprint/Paper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace qm {
namespace {

TEST(StandardPapersTest, EverySizeIsItsMillimetresOrInchesInWholePoints)
{
    // Each paper as its standard gives it; inches where the unit is 25.4.
    const struct {
        const char* name;
        double width, height, unit; // in millimetres when unit is 1
    } cases[] = {
        {"A0", 841, 1189, 1},
        {"A1", 594, 841, 1},
        {"A2", 420, 594, 1},
        {"A3", 297, 420, 1},
        {"A4", 210, 297, 1},
        {"A5", 148, 210, 1},
        {"A6", 105, 148, 1},
        {"A7", 74, 105, 1},
        {"A8", 52, 74, 1},
        {"A9", 37, 52, 1},
        {"A10", 26, 37, 1},
        {"B0", 1000, 1414, 1},
        {"B1", 707, 1000, 1},
        {"B2", 500, 707, 1},
        {"B3", 353, 500, 1},
        {"B4", 250, 353, 1},
        {"B5", 176, 250, 1},
        {"B6", 125, 176, 1},
        {"JIS B4", 257, 364, 1},
        {"JIS B5", 182, 257, 1},
        {"Letter", 8.5, 11, 25.4},
        {"Legal", 8.5, 14, 25.4},
        {"Executive", 7.25, 10.5, 25.4},
        {"Statement", 5.5, 8.5, 25.4},
        {"Tabloid", 11, 17, 25.4},
        {"Ledger", 17, 11, 25.4},
        {"Folio", 210, 330, 1},
        {"Envelope C4", 229, 324, 1},
        {"Envelope C5", 162, 229, 1},
        {"Envelope C6", 114, 162, 1},
        {"Envelope DL", 110, 220, 1},
        {"Envelope #10", 4.125, 9.5, 25.4},
        {"Envelope Monarch", 3.875, 7.5, 25.4},
    };
    ASSERT_EQ(std::size(cases), standardPapers().size());
    for (const auto& c : cases) {
        const QSizeF size = standardPaperSize(c.name);
        EXPECT_EQ(size.width(), std::round(c.width * c.unit * 72 / 25.4)) << c.name;
        EXPECT_EQ(size.height(), std::round(c.height * c.unit * 72 / 25.4)) << c.name;
        EXPECT_EQ(standardPaperName(size), QString::fromLatin1(c.name));
    }
    EXPECT_TRUE(standardPaperSize("A11").isEmpty());
}

TEST(StandardPapersTest, TheBuiltInPapersKeepTheirSizesAndSizesAreNamedInTheirOwnOrientation)
{
    const struct {
        const char* paper;
        QSizeF size;
    } builtIn[] = {
        {"A4", {595, 842}}, {"Letter", {612, 792}}, {"Legal", {612, 1008}}, {"A3", {842, 1191}}, {"A5", {420, 595}}};
    for (const auto& p : builtIn)
        EXPECT_EQ(paperNamed(QString::fromLatin1(p.paper))->size, p.size) << p.paper;
    const std::pair<QSizeF, const char*> named[] = {
        {QSizeF(105, 148) * pointsPerMm, "A6"}, // 297.6 x 419.5: within a few points
        {QSizeF(598, 845), "A4"},
        {QSizeF(599, 842), ""}, // 4 points off
        {QSizeF(842, 595), ""}, // A4 turned
        {QSizeF(288, 432), ""}, // 4 x 6 in has no common name
        {QSizeF(1224, 792), "Ledger"},
    };
    for (const auto& [size, name] : named)
        EXPECT_EQ(standardPaperName(size), QString::fromLatin1(name)) << size.width() << " x " << size.height();
}

} // namespace
} // namespace qm
