/*
 * Checks the geometry of a balloon tip: where its arrow anchors on a control, which of four
 * placements a horizontal and vertical choice gives, and the window's position, body, arrow and
 * rounded shape. It also covers the layout of icon, title and text, and how the text is cleaned.
 * The parameterised test runs all nine choice pairs through the whole chain from anchor to shape.
 * The fixed-number test pins each placement's coordinates for one 220 x 76 window.
 */
#include "balloon/BalloonGeometry.h"

#include <gtest/gtest.h>

#include <vector>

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
    // The enums index these tables directly, so their values must run from 0 to 2 in the order
    // listed. For example, blnMiddle with blnCenter gives MiddleCenter.
    return std::string(horizontal[info.param.horizontal]) + vertical[info.param.vertical];
}

class BalloonPairTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(BalloonPairTest, TheArrowsPointLandsOnTheAnchorAndTheBodyLiesWhereThePlacementSays)
{
    const PairCase& c = GetParam();
    // On the control from 100,200 to 175,225, the middle is 137.5, which rounds to the even 138.
    // The centre is 212.5, which rounds to the even 212.
    const QPoint anchor = balloonAnchor(100, 200, 175, 225, c.horizontal, c.vertical);
    EXPECT_EQ(anchor, c.anchor);
    const TBalloonPosition placement = balloonPlacement(c.horizontal, c.vertical);
    ASSERT_EQ(placement, c.placement);
    const BalloonLayout layout = layOutBalloon(QSize(50, 13), QSize(200, 26), placement);
    const QPoint window = balloonWindowPosition(anchor, layout.window, placement);
    // The window's position plus the arrow point's place within the window must land exactly on
    // the anchor.
    EXPECT_EQ(window + balloonArrowPoint(layout.window, placement), anchor);
    const QRect body = balloonBody(layout.window, placement).translated(window);
    const bool above = placement == blnArrowTopLeft || placement == blnArrowTopRight;
    const bool left = placement == blnArrowTopLeft || placement == blnArrowBottomLeft;
    // The body lies wholly above or wholly below the anchor's row, and its centre lies left or
    // right of the anchor's column.
    EXPECT_EQ(body.bottom() < anchor.y(), above);
    EXPECT_EQ(body.top() > anchor.y(), !above);
    EXPECT_EQ(body.center().x() < anchor.x(), left);
    // The shape holds the arrow just inside its point and the body's middle, not the outer corners.
    const QRegion region = balloonRegion(layout.window, placement);
    const QPoint point = balloonArrowPoint(layout.window, placement);
    // One pixel across and two back toward the body from the point is inside the arrow. For
    // blnArrowTopLeft, the point (200, 76) gives (199, 74).
    EXPECT_TRUE(region.contains(point + QPoint(left ? -1 : 1, above ? -2 : 2)));
    EXPECT_TRUE(region.contains(balloonBody(layout.window, placement).center()));
    EXPECT_FALSE(region.contains(balloonBody(layout.window, placement).topLeft()));
    EXPECT_FALSE(region.contains(balloonBody(layout.window, placement).bottomRight()));
}

// The body goes above the anchor for every top anchor and for the right centre one. It goes to the
// left for every left anchor and for the middle top one. All the other pairs put it below and to
// the right.
INSTANTIATE_TEST_SUITE_P(AllNine, BalloonPairTest,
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

// A tip of 220 x 76 pointing at (100, 200), in each placement: the window's place, the body's
// rectangle (left, top, right, bottom, right and bottom outside) and the arrow, as numbers.
TEST(BalloonGeometryTest, EachPlacementPutsWindowBodyAndArrowWhereTheNumbersSay)
{
    // 220 x 76 is the layout worked out below for a 50-wide title and a 200-wide, 13-high text
    // with the arrow below.
    const QSize window(220, 76);
    const QPoint anchor(100, 200);
    const struct {
        TBalloonPosition placement;
        QPoint position;
        int body[4];
        QPolygon arrow;
        QPoint point;
    } cases[] = {
        {blnArrowTopLeft, {-100, 124}, {0, 0, 220, 58}, QPolygon({{180, 56}, {200, 76}, {200, 56}}), {200, 76}},
        {blnArrowTopRight, {80, 124}, {0, 0, 220, 58}, QPolygon({{20, 56}, {20, 76}, {40, 56}}), {20, 76}},
        {blnArrowBottomLeft, {-100, 198}, {0, 22, 220, 76}, QPolygon({{200, 2}, {200, 22}, {180, 22}}), {200, 2}},
        {blnArrowBottomRight, {80, 198}, {0, 22, 220, 76}, QPolygon({{20, 2}, {20, 22}, {40, 22}}), {20, 2}},
    };
    // Take blnArrowTopLeft: its point is at (200, 76), so the window sits at 100 − 200 = −100 and
    // 200 − 76 = 124. The body fills rows 0 to 57, and the arrow's triangle runs from row 56, two
    // rows inside the body, down to the point.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.placement);
        EXPECT_EQ(balloonWindowPosition(anchor, window, c.placement), c.position);
        const QRect body = balloonBody(window, c.placement);
        // A QRect's right() and bottom() are its last pixels inside, so one is added to each to
        // compare with the outside edges in the table.
        EXPECT_EQ((std::vector<int>{body.left(), body.top(), body.right() + 1, body.bottom() + 1}),
                  (std::vector<int>{c.body[0], c.body[1], c.body[2], c.body[3]}));
        EXPECT_EQ(balloonArrow(window, c.placement), c.arrow);
        EXPECT_EQ(balloonArrowPoint(window, c.placement), c.point);
        // Corners rounded by a 7 x 7 ellipse: pixels whose centres lie outside the circle of
        // diameter 7 in the corner are cut, two on the first row and one on the second.
        const QRegion shape = balloonRegion(window, c.placement);
        // Rows are counted from the body's top, which is 0 with the arrow below and 22 with it
        // above.
        const int top = c.body[1];
        EXPECT_FALSE(shape.contains(QPoint(1, top)));
        EXPECT_TRUE(shape.contains(QPoint(2, top)));
        EXPECT_FALSE(shape.contains(QPoint(0, top + 1)));
        EXPECT_TRUE(shape.contains(QPoint(1, top + 1)));
        EXPECT_TRUE(shape.contains(QPoint(0, top + 2)));
        EXPECT_FALSE(shape.contains(QPoint(219, top + 1)));
        EXPECT_TRUE(shape.contains(QPoint(218, top + 1)));
    }
}

// Halves are shown going both ways: 37.5 rounds up to 38 and 36.5 rounds down to 36. So this is
// neither plain rounding up nor truncation.
TEST(BalloonGeometryTest, HalvesRoundToTheEvenNeighbour)
{
    EXPECT_EQ(balloonAnchor(0, 0, 75, 10, blnMiddle, blnTop).x(), 38);            // 37.5
    EXPECT_EQ(balloonAnchor(0, 0, 73, 10, blnMiddle, blnTop).x(), 36);            // 36.5
    EXPECT_EQ(balloonAnchor(0, 0, 74, 25, blnMiddle, blnCenter), QPoint(37, 12)); // 12.5
}

TEST(BalloonGeometryTest, TheLayoutMovesDownWithTheArrowOnTopAndGrowsWithItsLabels)
{
    // With the arrow below, the icon is at 10, the title starts at x 34 beside it, and the text
    // starts 21 rows under the title.
    const BalloonLayout below = layOutBalloon(QSize(50, 13), QSize(200, 13), blnArrowTopLeft);
    EXPECT_EQ(below.title, QPoint(34, 12));
    EXPECT_EQ(below.text, QPoint(10, 33));
    EXPECT_EQ(below.icon, QPoint(10, 10));
    EXPECT_EQ(below.window, QSize(220, 76)); // 33 + 13 + 30; 10 + 200 + 10
    // With the arrow on top, every position moves down 20, and those rows leave the bottom margin,
    // cutting it from 30 to 10. The width is the larger of 10 + text + 10 and 34 + title + 10.
    const BalloonLayout above = layOutBalloon(QSize(250, 13), QSize(40, 26), blnArrowBottomRight);
    EXPECT_EQ(above.title, QPoint(34, 32));
    EXPECT_EQ(above.text, QPoint(10, 53));
    EXPECT_EQ(above.icon, QPoint(10, 30));
    EXPECT_EQ(above.window, QSize(294, 89)); // 53 + 26 + 10; 34 + 250 + 10
}

TEST(BalloonGeometryTest, TheTextIsJoinedAndTrimmed)
{
    // Blanks and the control character at each line's ends are dropped, and the lines are joined
    // with a newline. An empty list gives an empty string.
    EXPECT_EQ(balloonText({QStringLiteral("  \tFirst"), QStringLiteral("Second \x01\n")}),
              QStringLiteral("First\nSecond"));
    EXPECT_EQ(balloonText({}), QString());
}

TEST(BalloonGeometryTest, TheOutlineIsOnePixelAlongTheInsideOfTheShape)
{
    // In a 10 x 6 rectangle, edge pixels such as (0, 3) and (9, 5) are in the outline. An inner
    // pixel like (1, 1) is not, and neither is a pixel outside the shape like (10, 3).
    const QRegion shape(QRect(0, 0, 10, 6));
    const QRegion outline = innerOutline(shape);
    EXPECT_TRUE(outline.contains(QPoint(0, 3)));
    EXPECT_TRUE(outline.contains(QPoint(9, 5)));
    EXPECT_FALSE(outline.contains(QPoint(1, 1)));
    EXPECT_FALSE(outline.contains(QPoint(10, 3)));
}

} // namespace
} // namespace qm
