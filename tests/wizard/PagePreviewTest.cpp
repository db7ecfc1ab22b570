/*
 * Tests how PagePreview frames one picture by mouse, wheel and keys, checked against the layout
 * planner. SetUp lays out a 3000 x 1000 picture on borderless 10 x 15 cm paper. It gives the
 * preview two callbacks: one reads the picture's Framing from options.framing, and the other
 * stores or erases it, counts the change and calls replan(). replan() lays the document out again
 * and hands page 0 to the preview. Each test drives the widget, then reads the outcome back
 * through framing() and pictureArea().
 */
#include "wizard/PagePreview.h"
#include "photoprint/PhotoJob.h"

#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace qm {
namespace {

// A preview of one landscape picture filling a portrait 10 x 15 frame, replanned at every change
// of its framing as the wizard does.
class PagePreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PdfPicture picture;
        picture.path = "/photos/wide.jpg";
        // Three times as wide as high, so filling the portrait frame crops the sides and leaves
        // overflow only across, which is why a drag never moves pan.y.
        picture.header.width = 3000;
        picture.header.height = 1000;
        pictures.push_back(picture);
        options.paper = *paperNamed(QStringLiteral("10 x 15 cm"));
        options.margins = MarginChoice::Borderless;
        options.layout = *layoutNamed(QStringLiteral("10x15"));
        options.placement = PlacementOptions{true, false};
        preview.resize(300, 440);
        preview.setFraming(
            [this](int) {
                const auto found = options.framing.find("/photos/wide.jpg");
                return found == options.framing.end() ? Framing{} : found->second;
            },
            [this](int, const Framing& framing) {
                ++changes;
                // A default Framing is erased rather than stored, so resetting leaves
                // options.framing empty, as the double-click test expects.
                if (framing == Framing{})
                    options.framing.erase("/photos/wide.jpg");
                else
                    options.framing["/photos/wide.jpg"] = framing;
                replan();
            });
        replan();
        preview.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    }
    void replan()
    {
        document = layOutPictures(pictures, options);
        // Every picture's image is null here; the tests read only the planned geometry.
        preview.setPage(&document, 0, [](int) { return QImage(); });
    }
    Framing framing() const
    {
        const auto found = options.framing.find("/photos/wide.jpg");
        return found == options.framing.end() ? Framing{} : found->second;
    }
    // The unit square of the picture's image mapped through its draw matrix, in page units,
    // including any part the frame's clip hides.
    QRectF pictureArea() const { return document.pages[0].draws[0].matrix.mapRect(QRectF(0, 0, 1, 1)); }
    void wheel(int delta)
    {
        // The middle of the 300 x 440 widget, which lies inside the single frame.
        const QPointF at(150, 220);
        QWheelEvent event(at, preview.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&preview, &event);
    }

    std::vector<PdfPicture> pictures;
    PhotoJobOptions options;
    PdfDocument document;
    PagePreview preview;
    int changes = 0;
};

TEST_F(PagePreviewTest, DraggingMovesThePictureAndThePageFollows)
{
    const QRectF before = pictureArea();
    QTest::mousePress(&preview, Qt::LeftButton, Qt::NoModifier, QPoint(150, 220));
    QTest::mouseMove(&preview, QPoint(190, 220));
    QTest::mouseRelease(&preview, Qt::LeftButton, Qt::NoModifier, QPoint(190, 220));
    EXPECT_GT(framing().pan.x(), 0); // dragged right: the picture moves right
    EXPECT_EQ(framing().pan.y(), 0); // no overflow upwards to move in
    EXPECT_GT(pictureArea().left(), before.left());
    // Never past the picture's edge: a long drag stops with its left edge on the frame's.
    QTest::mousePress(&preview, Qt::LeftButton, Qt::NoModifier, QPoint(150, 220));
    QTest::mouseMove(&preview, QPoint(900, 220));
    QTest::mouseRelease(&preview, Qt::LeftButton, Qt::NoModifier, QPoint(900, 220));
    // The pan stops at 1, where the picture's left edge meets the frame's clip, however far the
    // drag goes.
    EXPECT_EQ(framing().pan.x(), 1);
    EXPECT_NEAR(pictureArea().left(), document.pages[0].draws[0].clip->left(), 1e-9);
}

TEST_F(PagePreviewTest, TheWheelAndTheKeysZoomWithinTheirLimitsAndADoubleClickCentresAgain)
{
    const double width = pictureArea().width();
    wheel(120);
    EXPECT_NEAR(framing().zoom, 1.1, 1e-9);
    EXPECT_NEAR(pictureArea().width(), width * 1.1, 1e-6);
    QTest::keyClick(&preview, Qt::Key_Plus);
    // The wheel and the plus key each multiply the zoom by 1.1: 1.1 x 1.1 = 1.21, and minus
    // divides it back to 1.1.
    EXPECT_NEAR(framing().zoom, 1.21, 1e-9);
    QTest::keyClick(&preview, Qt::Key_Minus);
    EXPECT_NEAR(framing().zoom, 1.1, 1e-9);
    for (int i = 0; i < 30; ++i)
        wheel(120);
    // Repeated notches stop at MaxFramingZoom, and forty notches back stop at 1, not below.
    EXPECT_EQ(framing().zoom, MaxFramingZoom);
    for (int i = 0; i < 40; ++i)
        wheel(-120);
    EXPECT_EQ(framing().zoom, 1);
    wheel(120);
    // The double click resets the picture to the default Framing, which the callback erases, so
    // the width returns to the first one.
    QTest::mouseDClick(&preview, Qt::LeftButton, Qt::NoModifier, QPoint(150, 220));
    EXPECT_TRUE(options.framing.empty());
    EXPECT_NEAR(pictureArea().width(), width, 1e-6);
}

TEST_F(PagePreviewTest, APointOutsideEveryFrameChangesNothing)
{
    // On A4 with the printer's margins, the corner at (3, 3) lies outside every frame, so neither
    // the drag nor the wheel reaches the change callback.
    options.paper = *paperNamed(QStringLiteral("A4"));
    options.margins = MarginChoice::Printer;
    replan();
    QTest::mousePress(&preview, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QTest::mouseMove(&preview, QPoint(60, 3));
    QTest::mouseRelease(&preview, Qt::LeftButton, Qt::NoModifier, QPoint(60, 3));
    wheel(120);
    EXPECT_EQ(changes, 0);
}

} // namespace
} // namespace qm
