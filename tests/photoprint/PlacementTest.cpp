#include "photoprint/Placement.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// Where the stored picture's corners land: top-left (0,1), top-right (1,1), bottom-left (0,0) of the
// unit square, in PDF image space.
struct Corners {
    QPointF topLeft, topRight, bottomLeft;
};

Corners cornersOf(const Placement& p)
{
    return {p.matrix.map(QPointF(0, 1)), p.matrix.map(QPointF(1, 1)), p.matrix.map(QPointF(0, 0))};
}

struct OrientationCase {
    int orientation;
    // The stored corners on a 300 x 200 point picture shown upright in a frame of its upright shape
    // at the origin (PDF coordinates, y upwards).
    QPointF topLeft, topRight, bottomLeft;
};

class PlacementOrientationTest : public ::testing::TestWithParam<OrientationCase> {};

TEST_P(PlacementOrientationTest, EveryExifOrientationShowsThePictureUpright)
{
    const OrientationCase& c = GetParam();
    // Stored 300 x 200, or 200 x 300 for the orientations that turn it: always 300 x 200 upright.
    const bool turned = c.orientation >= 5;
    const Placement p = placePicture(turned ? 200 : 300, turned ? 300 : 200, c.orientation, QRectF(0, 0, 300, 200), {});
    const Corners got = cornersOf(p);
    EXPECT_EQ(got.topLeft, c.topLeft);
    EXPECT_EQ(got.topRight, c.topRight);
    EXPECT_EQ(got.bottomLeft, c.bottomLeft);
    EXPECT_FALSE(p.turned);
}

INSTANTIATE_TEST_SUITE_P(
    Orientations, PlacementOrientationTest,
    ::testing::Values(OrientationCase{1, {0, 200}, {300, 200}, {0, 0}},   // as stored
                      OrientationCase{2, {300, 200}, {0, 200}, {300, 0}}, // mirrored: the stored left is shown right
                      OrientationCase{3, {300, 0}, {0, 0}, {300, 200}},   // upside down
                      OrientationCase{4, {0, 0}, {300, 0}, {0, 200}},     // mirrored top to bottom
                      OrientationCase{5, {0, 200}, {0, 0}, {300, 200}},   // transposed
                      OrientationCase{6, {300, 200}, {300, 0}, {0, 200}}, // stored top row shown as the right column
                      OrientationCase{7, {300, 0}, {300, 200}, {0, 0}},
                      OrientationCase{8, {0, 0}, {0, 200}, {300, 0}}), // stored top row shown as the left column
    [](const ::testing::TestParamInfo<OrientationCase>& info) {
        return "Orientation" + std::to_string(info.param.orientation);
    });

TEST(PlacementTest, FitCentresTheWholePictureAndFillCutsTheOverflowEqually)
{
    const QRectF frame(100, 100, 200, 200);
    const Placement fit = placePicture(400, 200, 1, frame, PlacementOptions{false, false});
    EXPECT_EQ(fit.shown, QSizeF(200, 100));
    EXPECT_EQ(cornersOf(fit).bottomLeft, QPointF(100, 150));
    EXPECT_FALSE(fit.clipped);
    const Placement fill = placePicture(400, 200, 1, frame, PlacementOptions{true, false});
    EXPECT_EQ(fill.shown, QSizeF(400, 200));
    EXPECT_EQ(cornersOf(fill).bottomLeft, QPointF(0, 100)); // 100 cut on either side
    EXPECT_TRUE(fill.clipped);
    EXPECT_EQ(fill.clip, frame);
    // A picture of the frame's own shape fills it with nothing to cut.
    EXPECT_FALSE(placePicture(300, 300, 1, frame, PlacementOptions{true, false}).clipped);
}

TEST(PlacementTest, APictureOfTheOtherShapeIsTurnedAQuarterUnlessTurningIsOff)
{
    const QRectF portraitFrame(0, 0, 100, 150);
    const Placement turned = placePicture(300, 200, 1, portraitFrame, PlacementOptions{false, true});
    EXPECT_TRUE(turned.turned);
    EXPECT_EQ(turned.shown, QSizeF(100, 150));
    // Clockwise: the picture's top edge runs down the frame's right side.
    EXPECT_EQ(cornersOf(turned).topLeft, QPointF(100, 150));
    EXPECT_EQ(cornersOf(turned).topRight, QPointF(100, 0));
    const Placement kept = placePicture(300, 200, 1, portraitFrame, PlacementOptions{false, false});
    EXPECT_FALSE(kept.turned);
    EXPECT_EQ(kept.shown, QSizeF(100, 200.0 / 3));
    // An EXIF-turned portrait photo is portrait already: it stays upright in a portrait frame.
    EXPECT_FALSE(placePicture(300, 200, 6, portraitFrame, PlacementOptions{false, true}).turned);
}

TEST(PlacementTest, PrintResolutionIsTheSmallerOfBothDirections)
{
    EXPECT_DOUBLE_EQ(printResolution(QSizeF(1200, 800), QSizeF(288, 144)), 300.0);
    EXPECT_DOUBLE_EQ(printResolution(QSizeF(800, 1200), QSizeF(288, 144)), 300.0); // turned in its frame
    EXPECT_DOUBLE_EQ(printResolution(QSizeF(1200, 800), QSizeF(144, 144)), 400.0);
}

} // namespace
} // namespace qm
