#include "balloon/BalloonGeometry.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

struct PairCase {
    TBalloonHoriz horizontal;
    TBalloonVert vertical;
    TBalloonPosition placement;
    QPoint anchor; // on a control at 100,200 of 75 x 25 (right 175, bottom 225)
};

void PrintTo(const PairCase& c, std::ostream* out) { *out << c.horizontal << "/" << c.vertical; }

std::string pairName(const ::testing::TestParamInfo<PairCase>& info)
{
    static const char* horizontal[] = {"Left", "Middle", "Right"};
    static const char* vertical[] = {"Top", "Center", "Bottom"};
    return std::string(horizontal[info.param.horizontal]) + vertical[info.param.vertical];
}

class BalloonPairTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(BalloonPairTest, TheArrowsPointLandsOnTheAnchorAndTheBodyLiesWhereThePlacementSays)
{
    const PairCase& c = GetParam();
    const QPoint anchor = balloonAnchor(100, 200, 175, 225, c.horizontal, c.vertical);
    EXPECT_EQ(anchor, c.anchor);
    const TBalloonPosition placement = balloonPlacement(c.horizontal, c.vertical);
    ASSERT_EQ(placement, c.placement);
    const BalloonLayout layout = layOutBalloon(QSize(50, 13), QSize(200, 26), placement);
    const QPoint window = balloonWindowPosition(anchor, layout.window, placement);
    EXPECT_EQ(window + balloonArrowPoint(layout.window, placement), anchor);
    const QRect body = balloonBody(layout.window, placement).translated(window);
    const bool above = placement == blnArrowTopLeft || placement == blnArrowTopRight;
    const bool left = placement == blnArrowTopLeft || placement == blnArrowBottomLeft;
    EXPECT_EQ(body.bottom() < anchor.y(), above);
    EXPECT_EQ(body.top() > anchor.y(), !above);
    EXPECT_EQ(body.center().x() < anchor.x(), left);
    // The shape holds the arrow just inside its point and the body's middle, not the outer corners.
    const QRegion region = balloonRegion(layout.window, placement);
    const QPoint point = balloonArrowPoint(layout.window, placement);
    EXPECT_TRUE(region.contains(point + QPoint(left ? -1 : 1, above ? -2 : 2)));
    EXPECT_TRUE(region.contains(balloonBody(layout.window, placement).center()));
    EXPECT_FALSE(region.contains(balloonBody(layout.window, placement).topLeft()));
    EXPECT_FALSE(region.contains(balloonBody(layout.window, placement).bottomRight()));
}

INSTANTIATE_TEST_SUITE_P(AllTwelve, BalloonPairTest,
                         ::testing::Values(PairCase{blnLeft, blnTop, blnArrowTopLeft, QPoint(100, 200)},
                                           PairCase{blnLeft, blnCenter, blnArrowBottomLeft, QPoint(100, 212)},
                                           PairCase{blnLeft, blnBottom, blnArrowBottomLeft, QPoint(100, 225)},
                                           PairCase{blnMiddle, blnTop, blnArrowTopLeft, QPoint(138, 200)},
                                           PairCase{blnMiddle, blnCenter, blnArrowBottomRight, QPoint(138, 212)},
                                           PairCase{blnMiddle, blnBottom, blnArrowBottomRight, QPoint(138, 225)},
                                           PairCase{blnRight, blnTop, blnArrowTopRight, QPoint(175, 200)},
                                           PairCase{blnRight, blnCenter, blnArrowTopRight, QPoint(175, 212)},
                                           PairCase{blnRight, blnBottom, blnArrowBottomRight, QPoint(175, 225)}),
                         pairName);

TEST(BalloonGeometryTest, HalvesRoundToTheEvenNeighbour)
{
    EXPECT_EQ(balloonAnchor(0, 0, 75, 10, blnMiddle, blnTop).x(), 38);            // 37.5
    EXPECT_EQ(balloonAnchor(0, 0, 73, 10, blnMiddle, blnTop).x(), 36);            // 36.5
    EXPECT_EQ(balloonAnchor(0, 0, 74, 25, blnMiddle, blnCenter), QPoint(37, 12)); // 12.5
}

TEST(BalloonGeometryTest, TheLayoutMovesDownWithTheArrowOnTopAndGrowsWithItsLabels)
{
    const BalloonLayout below = layOutBalloon(QSize(50, 13), QSize(200, 13), blnArrowTopLeft);
    EXPECT_EQ(below.title, QPoint(34, 12));
    EXPECT_EQ(below.text, QPoint(10, 33));
    EXPECT_EQ(below.icon, QPoint(10, 10));
    EXPECT_EQ(below.window, QSize(220, 76)); // 33 + 13 + 30; 10 + 200 + 10
    const BalloonLayout above = layOutBalloon(QSize(250, 13), QSize(40, 26), blnArrowBottomRight);
    EXPECT_EQ(above.title, QPoint(34, 32));
    EXPECT_EQ(above.text, QPoint(10, 53));
    EXPECT_EQ(above.icon, QPoint(10, 30));
    EXPECT_EQ(above.window, QSize(294, 89)); // 53 + 26 + 10; 34 + 250 + 10
}

TEST(BalloonGeometryTest, TheTextIsJoinedAndTrimmed)
{
    EXPECT_EQ(balloonText({QStringLiteral("  \tFirst"), QStringLiteral("Second \x01\n")}),
              QStringLiteral("First\nSecond"));
    EXPECT_EQ(balloonText({}), QString());
}

TEST(BalloonGeometryTest, TheOutlineIsOnePixelAlongTheInsideOfTheShape)
{
    const QRegion shape(QRect(0, 0, 10, 6));
    const QRegion outline = innerOutline(shape);
    EXPECT_TRUE(outline.contains(QPoint(0, 3)));
    EXPECT_TRUE(outline.contains(QPoint(9, 5)));
    EXPECT_FALSE(outline.contains(QPoint(1, 1)));
    EXPECT_FALSE(outline.contains(QPoint(10, 3)));
}

} // namespace
} // namespace qm
