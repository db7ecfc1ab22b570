/*
 * Checks that the system picture viewer's command line is recognised and that a picture loads
 * upright at a size fit for the screen. It also checks that the viewer window closes on a key
 * press or a click.
 */
#include "app/PictureViewer.h"
#include "fixtures/JpegFixtures.h"
#include "fixtures/TemporaryFolder.h"
#include "platform/PathText.h"
#include "platform/ViewerCall.h"

#include "QtChecks.h"
#include <QFile>

#include <gtest/gtest.h>

namespace qm {
namespace {

using fixtures::JpegSpec;

// A match on the program name ignores case, and the rest after the viewer-call text is returned as
// the picture's path. std::nullopt means the call is not a viewer call at all, while an empty
// array means a viewer call with no path.
TEST(ViewerCallTest, RecognisesOnlyThePictureViewerCall)
{
    EXPECT_EQ(viewerCallPicture("rundll32.exe", "shimgvw.dll, ImageView_Fullscreen /a b/-c.jpg"),
              QByteArray("/a b/-c.jpg"));
    EXPECT_EQ(viewerCallPicture("RUNDLL32.EXE", "shimgvw.dll, ImageView_Fullscreen /x.jpg"), QByteArray("/x.jpg"));
    EXPECT_EQ(viewerCallPicture("rundll32.exe", "shimgvw.dll, ImageView_Fullscreen \xe9t\xe9.jpg"),
              QByteArray("\xe9t\xe9.jpg"));
    // A viewer call without a path is still a viewer call: nothing falls through to an address.
    EXPECT_EQ(viewerCallPicture("rundll32.exe", "shimgvw.dll, ImageView_Fullscreen "), QByteArray());
    EXPECT_EQ(viewerCallPicture("rundll32.exe", "other.dll, Run /x.jpg"), std::nullopt);
    EXPECT_EQ(viewerCallPicture("https://example.org", ""), std::nullopt);
}

TEST(PictureViewerTest, LoadsThePictureUprightAndSmallEnoughForTheScreen)
{
    fixtures::TemporaryFolder dir;
    const QByteArray path = pathBytes(dir.path()) + "/turned.jpg";
    // Stored turned left: the stored top-left (red) belongs at the top right.
    auto pixel = [](int x, int y) { return x < 400 && y < 200 ? QColor(255, 0, 0) : QColor(0, 0, 255); };
    ASSERT_TRUE(fixtures::writeFile(
        path, fixtures::makeJpeg(JpegSpec{.width = 1600, .height = 800, .pixel = pixel, .orientation = 6})));
    const QImage image = loadPictureForScreen(path, QSize(300, 300));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(400, 800)); // 800 x 1600 upright, decoded at 1/2: covers 300 x 300
    // After turning, the red corner lies at the top right: x 390 falls inside it and x 10 in the
    // blue.
    EXPECT_GT(image.pixelColor(390, 10).red(), 200);
    EXPECT_GT(image.pixelColor(10, 10).blue(), 200);
    // A missing file gives a null image rather than an error.
    EXPECT_TRUE(loadPictureForScreen(path + ".gone", QSize(300, 300)).isNull());
}

TEST(PictureViewerTest, AnyKeyOrClickCloses)
{
    // Each way of closing is tried on a fresh viewer: Escape, then a left click.
    for (const bool byKey : {true, false}) {
        PictureViewer viewer(QImage(10, 10, QImage::Format_RGB32), QStringLiteral("x.jpg"));
        viewer.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
        if (byKey)
            QTest::keyClick(&viewer, Qt::Key_Escape);
        else
            QTest::mouseClick(&viewer, Qt::LeftButton);
        // Nothing is waited for after the event, so the window must hide while the event itself is
        // handled.
        EXPECT_FALSE(viewer.isVisible());
    }
}

} // namespace
} // namespace qm
