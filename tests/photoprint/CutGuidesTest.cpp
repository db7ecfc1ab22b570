#include "photoprint/CutGuides.h"
#include "photoprint/PageLayout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qm {
namespace {

// Whether the segment comes nearer than the clearance to the inside of the frame.
bool touches(const QLineF& line, const QRectF& frame)
{
    const QRectF near = frame.adjusted(-CutGuideClearancePt / 2, -CutGuideClearancePt / 2, CutGuideClearancePt / 2,
                                       CutGuideClearancePt / 2);
    // Guides are vertical or horizontal: a box test is exact.
    const QRectF box = QRectF(line.p1(), line.p2()).normalized();
    return box.left() < near.right() && box.right() > near.left() && box.top() < near.bottom() &&
           box.bottom() > near.top();
}

TEST(CutGuidesTest, GuidesRunOnFromEveryEdgeInMarginsAndGapsAndNeverOverAFrame)
{
    const struct {
        const char* layout;
        const char* paper;
    } cases[] = {{"10x15", "A4"}, {"wallet", "A4"}, {"id-35x45", "A4"}, {"id-2x2", "Letter"}, {"9x13", "A5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        const Sheet sheet = sheetFor(*paperNamed(QString::fromLatin1(c.paper)), false);
        std::vector<QRectF> frames;
        for (const FrameSlot& slot : framesOnSheet(*layoutNamed(QString::fromLatin1(c.layout)), sheet))
            frames.push_back(slot.frame);
        ASSERT_GE(frames.size(), 2u);
        const std::vector<QLineF> guides = cutGuides(frames, sheet.size);
        for (const QLineF& line : guides) {
            EXPECT_TRUE(line.x1() == line.x2() || line.y1() == line.y2());
            EXPECT_TRUE(QRectF(QPointF(0, 0), sheet.size).adjusted(-0.01, -0.01, 0.01, 0.01).contains(line.p1()));
            EXPECT_TRUE(QRectF(QPointF(0, 0), sheet.size).adjusted(-0.01, -0.01, 0.01, 0.01).contains(line.p2()));
            EXPECT_LE(line.length(), 2 * CutGuideLengthPt + 0.01);
            for (const QRectF& frame : frames)
                EXPECT_FALSE(touches(line, frame))
                    << line.x1() << "," << line.y1() << " " << line.x2() << "," << line.y2();
        }
        // Each side of each frame has a guide on its line, within a guide's length of the frame.
        for (const QRectF& frame : frames) {
            for (const double x : {frame.left(), frame.right()}) {
                const bool found = std::any_of(guides.begin(), guides.end(), [&](const QLineF& line) {
                    return line.x1() == x && line.x2() == x &&
                           (std::abs(line.y1() - frame.bottom()) <= CutGuideLengthPt + 1 ||
                            std::abs(line.y2() - frame.top()) <= CutGuideLengthPt + 1 ||
                            std::abs(line.y1() - frame.top()) <= CutGuideLengthPt + 1 ||
                            std::abs(line.y2() - frame.bottom()) <= CutGuideLengthPt + 1);
                });
                EXPECT_TRUE(found) << "no guide on x = " << x;
            }
            for (const double y : {frame.top(), frame.bottom()}) {
                const bool found = std::any_of(guides.begin(), guides.end(),
                                               [&](const QLineF& line) { return line.y1() == y && line.y2() == y; });
                EXPECT_TRUE(found) << "no guide on y = " << y;
            }
        }
    }
    // One frame alone needs no guide.
    EXPECT_TRUE(cutGuides({QRectF(10, 10, 100, 100)}, QSizeF(200, 200)).empty());
}

TEST(CutGuidesTest, AGuideInAMarginIsShortAndInANarrowGapSpansIt)
{
    // Two frames side by side with a 4 pt gap on a wide sheet.
    const std::vector<QRectF> frames{QRectF(100, 100, 50, 80), QRectF(154, 100, 50, 80)};
    const std::vector<QLineF> guides = cutGuides(frames, QSizeF(400, 400));
    // The vertical line along x = 100 runs 5 mm below and 5 mm above the frames.
    std::vector<QLineF> atLeft;
    for (const QLineF& line : guides)
        if (line.x1() == 100 && line.x2() == 100)
            atLeft.push_back(line);
    ASSERT_EQ(atLeft.size(), 2u);
    EXPECT_NEAR(atLeft[0].y1(), 100 - CutGuideClearancePt - CutGuideLengthPt, 1e-9);
    EXPECT_NEAR(atLeft[0].y2(), 100 - CutGuideClearancePt, 1e-9);
    EXPECT_NEAR(atLeft[1].y1(), 180 + CutGuideClearancePt, 1e-9);
    // The horizontal line along y = 100 crosses the gap between the frames whole.
    const bool acrossGap = std::any_of(guides.begin(), guides.end(), [](const QLineF& line) {
        return line.y1() == 100 && std::abs(line.x1() - (150 + CutGuideClearancePt)) < 1e-9 &&
               std::abs(line.x2() - (154 - CutGuideClearancePt)) < 1e-9;
    });
    EXPECT_TRUE(acrossGap);
}

} // namespace
} // namespace qm
