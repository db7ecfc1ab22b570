// The page arithmetic's own affine maps: products read left to right as PDF's "cm" does, quarter
// turns and mirrors map corners exactly, and the inverse undoes each map.
#include "pdf/Affine.h"
#include "photoprint/Placement.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(AffineTest, MapsPointsAndComposesFirstThenSecond)
{
    const Affine quarterClockwise(0, -1, 1, 0, 0, 1); // the unit square turned onto itself
    const Affine frame(2, 0, 0, 3, 10, 20);
    const struct {
        Affine map;
        QPointF from, to;
    } cases[] = {
        {Affine(), QPointF(3, 4), QPointF(3, 4)},
        {quarterClockwise, QPointF(0, 0), QPointF(0, 1)},
        {quarterClockwise, QPointF(1, 0), QPointF(0, 0)},
        {quarterClockwise * frame, QPointF(0, 0), QPointF(10, 23)},
        {frame * quarterClockwise, QPointF(0, 0), QPointF(20, -9)},
        {Affine(0, 1, -1, 0, 100, 0), QPointF(30, 50), QPointF(50, 30)}, // a page turned onto its sheet
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.map.map(c.from), c.to) << c.from.x() << "," << c.from.y();
    Affine turned = quarterClockwise;
    turned *= frame;
    EXPECT_EQ(turned, quarterClockwise * frame);
}

TEST(AffineTest, ARectangleMapsToTheBoxOfItsCorners)
{
    EXPECT_EQ(Affine(0, 1, -1, 0, 100, 0).mapRect(QRectF(0, 0, 30, 50)), QRectF(50, 0, 50, 30));
    EXPECT_EQ(Affine(-1, 0, 0, -1, 1, 1).mapRect(QRectF(0, 0, 1, 1)), QRectF(0, 0, 1, 1));
    EXPECT_EQ(Affine(300, 0, 0, 200, 5, 7).mapRect(QRectF(0, 0, 1, 1)), QRectF(5, 7, 300, 200));
}

TEST(AffineTest, EveryExifOrientationAndAFrameAreUndoneByTheirInverse)
{
    EXPECT_TRUE(Affine().isIdentity());
    EXPECT_FALSE(exifUnitTransform(6).isIdentity());
    EXPECT_TRUE(Affine(2, 0, 0, 0, 1, 1).inverted().isIdentity()); // flattens the plane: no inverse
    for (int orientation = 1; orientation <= 8; ++orientation) {
        const Affine m = exifUnitTransform(orientation) * Affine(300, 0, 0, 200, 40, 60);
        const Affine back = m * m.inverted();
        for (const QPointF p : {QPointF(0, 0), QPointF(1, 0), QPointF(0, 1), QPointF(0.25, 0.75)}) {
            EXPECT_NEAR(back.map(p).x(), p.x(), 1e-12) << orientation;
            EXPECT_NEAR(back.map(p).y(), p.y(), 1e-12) << orientation;
        }
        // Each orientation moves the unit square onto itself.
        EXPECT_EQ(exifUnitTransform(orientation).mapRect(QRectF(0, 0, 1, 1)), QRectF(0, 0, 1, 1)) << orientation;
    }
}

} // namespace
} // namespace qm
