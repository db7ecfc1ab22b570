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

// A picture shown upright 300 x 200, filling a frame of 100 x 150 at (10, 20) with no quarter turn,
// zoomed twice and panned half way to its left edge and all the way to its top: 450 x 300 on the
// page, its upright top-left corner at (-77.5, 170) and its bottom-right at (372.5, -130), at every
// EXIF orientation.
TEST(PlacementTest, AFramingMovesAndZoomsThePictureWithinItsFrameAtEveryOrientation)
{
    const QRectF frame(10, 20, 100, 150);
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const bool swapped = orientation >= 5;
        const int w = swapped ? 200 : 300, h = swapped ? 300 : 200;
        const Placement p =
            placePicture(w, h, orientation, frame, PlacementOptions{true, false}, Framing{2, QPointF(0.5, -1)});
        // From the upright picture's pixels to the page, as the preview draws it.
        const Affine uprightToPage =
            Affine(1.0 / 300, 0, 0, -1.0 / 200, 0, 1) * exifUnitTransform(orientation).inverted() * p.matrix;
        const QPointF topLeft = uprightToPage.map(QPointF(0, 0));
        const QPointF bottomRight = uprightToPage.map(QPointF(300, 200));
        EXPECT_NEAR(topLeft.x(), -77.5, 1e-9);
        EXPECT_NEAR(topLeft.y(), 170, 1e-9);
        EXPECT_NEAR(bottomRight.x(), 372.5, 1e-9);
        EXPECT_NEAR(bottomRight.y(), -130, 1e-9);
        EXPECT_TRUE(p.clipped);
        EXPECT_EQ(p.clip, frame);
    }
    // Held within range: no zoom below filling nor past four times, no pan past an edge.
    const auto area = [&](const Framing& framing) {
        return placePicture(300, 200, 1, frame, PlacementOptions{true, false}, framing)
            .matrix.mapRect(QRectF(0, 0, 1, 1));
    };
    EXPECT_EQ(area(Framing{0.2, {}}), area(Framing{}));
    EXPECT_EQ(area(Framing{9, {}}), area(Framing{MaxFramingZoom, {}}));
    EXPECT_EQ(area(Framing{1, QPointF(5, -5)}), area(Framing{1, QPointF(1, -1)}));
    EXPECT_NEAR(area(Framing{1, QPointF(1, 0)}).left(), frame.left(), 1e-9); // its left edge on the frame's
    // Showing whole pictures, a framing changes nothing.
    EXPECT_EQ(placePicture(300, 200, 1, frame, PlacementOptions{false, false}, Framing{3, QPointF(1, 1)}).matrix,
              placePicture(300, 200, 1, frame, PlacementOptions{false, false}).matrix);
}

TEST(PlacementTest, PrintResolutionIsTheSmallerOfBothDirections)
{
    EXPECT_DOUBLE_EQ(printResolution(QSizeF(1200, 800), QSizeF(288, 144)), 300.0);
    EXPECT_DOUBLE_EQ(printResolution(QSizeF(800, 1200), QSizeF(288, 144)), 300.0); // turned in its frame
    EXPECT_DOUBLE_EQ(printResolution(QSizeF(1200, 800), QSizeF(144, 144)), 400.0);
}

} // namespace
} // namespace qm
