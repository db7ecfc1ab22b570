#include "photoprint/PageDrawing.h"
#include "fixtures/JpegFixtures.h"
#include "fixtures/TemporaryFolder.h"
#include "pdf/PdfSink.h"
#include "photoprint/DrawnPicture.h"
#include "photoprint/FeedOrientation.h"
#include "photoprint/PhotoJob.h"

#include <QFile>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace qm {
namespace {

using fixtures::JpegSpec;

// Red in the stored picture's top left quarter, blue elsewhere.
QColor marked(int x, int y) { return x < 600 && y < 400 ? QColor(Qt::red) : QColor(Qt::blue); }

bool isRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 70 && qBlue(c) < 70; }
bool isBlue(QRgb c) { return qBlue(c) > 200 && qRed(c) < 70 && qGreen(c) < 70; }
bool isWhite(QRgb c) { return qRed(c) > 245 && qGreen(c) > 245 && qBlue(c) > 245; }
bool isDark(QRgb c) { return qGray(c) < 160; }
bool isInked(QRgb c) { return qGray(c) < 235; }

// A sheet as a printer's page is: white, at the resolution given.
QImage blankSheet(QSizeF points, double dpi)
{
    QImage sheet(qRound(points.width() * dpi / 72), qRound(points.height() * dpi / 72), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    sheet.setDotsPerMeterX(qRound(dpi / 0.0254));
    sheet.setDotsPerMeterY(qRound(dpi / 0.0254));
    return sheet;
}

QImage drawn(const PdfDocument& document, const PdfPage& page, double dpi)
{
    QImage sheet = blankSheet(page.size, dpi);
    QPainter painter(&sheet);
    drawPage(painter, document, page);
    return sheet;
}

// Where a page's rectangle (points, y upwards) lies on a sheet of that resolution.
QRect onSheet(const PdfPage& page, const QRectF& area, double dpi)
{
    return pageToDevice(page, dpi, dpi).mapRect(area).toRect();
}

// The picture's whole area on its page.
QRectF areaOf(const PdfDraw& draw) { return draw.matrix.mapRect(QRectF(0, 0, 1, 1)); }

class PageDrawingFixture : public ::testing::Test {
protected:
    QByteArray picture(const char* name, const JpegSpec& spec)
    {
        const QByteArray path = QFile::encodeName(dir.path()) + '/' + name;
        EXPECT_TRUE(fixtures::writeFile(path, fixtures::makeJpeg(spec)));
        return path;
    }
    static PhotoJobOptions optionsFor(const char* layout, const char* paper = "A4")
    {
        PhotoJobOptions options;
        options.paper = *paperNamed(QString::fromLatin1(paper));
        options.layout = *layoutNamed(QString::fromLatin1(layout));
        return options;
    }

    fixtures::TemporaryFolder dir;
};

// Where the stored top left corner shows once the picture stands upright, for EXIF orientations 1 .. 8.
struct OrientationCase {
    int orientation;
    bool right, bottom;
};

class PageDrawingOrientationTest : public PageDrawingFixture, public ::testing::WithParamInterface<OrientationCase> {};

// Drawn from the file as the PDF shows it: as large as it is (a full page) or as a contact sheet's
// small copy, which is planned upright; either way the stored corner lands where it stands upright.
TEST_P(PageDrawingOrientationTest, APictureStandsUprightInItsFrameAsThePdfShowsIt)
{
    const OrientationCase& c = GetParam();
    const QByteArray path =
        picture("marked.jpg", {.width = 1200, .height = 800, .pixel = marked, .orientation = c.orientation});
    for (const char* layout : {"full", "contact"}) {
        SCOPED_TRACE(layout);
        const PdfDocument document = planPhotoJob({path}, optionsFor(layout)).document;
        ASSERT_EQ(document.pages.size(), 1u);
        const PdfPage& page = document.pages[0];
        ASSERT_EQ(page.draws.size(), 1u);
        EXPECT_EQ(document.pictures[0].reducedFrom.has_value(), std::string(layout) == "contact");
        const QImage sheet = drawn(document, page, 100);
        const QRect area = onSheet(page, areaOf(page.draws[0]), 100);
        const int dx = area.width() / 8, dy = area.height() / 8;
        const QPoint inMark(c.right ? area.right() - dx : area.left() + dx,
                            c.bottom ? area.bottom() - dy : area.top() + dy);
        const QPoint opposite(c.right ? area.left() + dx : area.right() - dx,
                              c.bottom ? area.top() + dy : area.bottom() - dy);
        EXPECT_TRUE(isRed(sheet.pixel(inMark))) << std::hex << sheet.pixel(inMark);
        EXPECT_TRUE(isBlue(sheet.pixel(opposite))) << std::hex << sheet.pixel(opposite);
        EXPECT_TRUE(isWhite(sheet.pixel(area.left() - 3, area.center().y())));
    }
}

INSTANTIATE_TEST_SUITE_P(Orientations, PageDrawingOrientationTest,
                         ::testing::Values(OrientationCase{1, false, false}, OrientationCase{2, true, false},
                                           OrientationCase{3, true, true}, OrientationCase{4, false, true},
                                           OrientationCase{5, false, false}, OrientationCase{6, true, false},
                                           OrientationCase{7, true, true}, OrientationCase{8, false, true}),
                         [](const ::testing::TestParamInfo<OrientationCase>& info) {
                             return "Orientation" + std::to_string(info.param.orientation);
                         });

// A picture that fills its frame is cut at the frame's edges; on a landscape page sent on portrait
// paper the page's drawing is turned onto the sheet, its left edge along the sheet's bottom.
TEST_F(PageDrawingFixture, AFilledFrameCutsThePictureAndALandscapePageTurnsOntoTheFedSheet)
{
    // Twice as wide as high: filling a 4 x 6 in frame cuts its sides.
    const QByteArray path = picture("wide.jpg", {.width = 1200, .height = 600, .pixel = [](int x, int) {
                                                     return x < 600 ? QColor(Qt::red) : QColor(Qt::blue);
                                                 }});
    PhotoJobOptions options = optionsFor("4x6");
    options.placement.fill = true;
    options.placement.turn = false;
    options.landscape = true;
    PdfDocument document = planPhotoJob({path}, options).document;
    ASSERT_EQ(document.pages.size(), 1u);
    const PdfDraw draw = document.pages[0].draws[0];
    ASSERT_TRUE(draw.clip.has_value());
    {
        const PdfPage& page = document.pages[0];
        const QImage sheet = drawn(document, page, 50);
        const QRect frame = onSheet(page, *draw.clip, 50);
        const QRect area = onSheet(page, areaOf(draw), 50);
        ASSERT_LT(area.left(), frame.left() - 5);
        EXPECT_TRUE(isRed(sheet.pixel(frame.left() + 3, frame.center().y())));
        EXPECT_TRUE(isBlue(sheet.pixel(frame.right() - 3, frame.center().y())));
        // What overflows the frame is not drawn.
        EXPECT_TRUE(isWhite(sheet.pixel(frame.left() - 3, frame.center().y())));
        EXPECT_TRUE(isWhite(sheet.pixel(frame.right() + 3, frame.center().y())));
    }
    const QSizeF landscape = document.pages[0].size;
    turnToFeedOrientation(document, options.paper.size);
    const PdfPage& fed = document.pages[0];
    ASSERT_EQ(fed.size, landscape.transposed());
    const QImage sheet = drawn(document, fed, 50);
    ASSERT_EQ(sheet.width(), qRound(landscape.height() * 50 / 72));
    const QRect turned = onSheet(fed, fed.drawing.mapRect(*draw.clip), 50);
    // The page's left (red) half now lies at the bottom of the frame, its right (blue) at the top.
    EXPECT_TRUE(isRed(sheet.pixel(turned.center().x(), turned.bottom() - 3)));
    EXPECT_TRUE(isBlue(sheet.pixel(turned.center().x(), turned.top() + 3)));
    EXPECT_TRUE(isWhite(sheet.pixel(turned.center().x(), turned.bottom() + 3)));
}

// Two frames with cut guides and file-name captions: each picture in its frame, the guides as thin
// dark lines where they were planned, and each caption's glyphs in the strip under its picture.
TEST_F(PageDrawingFixture, GuidesAndCaptionsAreDrawnWherePlanned)
{
    const QByteArray red = picture("red.jpg", {.width = 400, .height = 600, .colour = Qt::red});
    const QByteArray blue = picture("blue.jpg", {.width = 400, .height = 600, .colour = Qt::blue});
    PhotoJobOptions options = optionsFor("10x15");
    options.cutGuides = true;
    options.captions = CaptionChoice::FileName;
    const PdfDocument document = planPhotoJob({red, blue}, options).document;
    ASSERT_EQ(document.pages.size(), 1u);
    const PdfPage& page = document.pages[0];
    ASSERT_EQ(page.draws.size(), 2u);
    ASSERT_EQ(page.texts.size(), 2u);
    ASSERT_FALSE(page.guides.empty());
    const double dpi = 150;
    const QImage sheet = drawn(document, page, dpi);
    for (size_t i = 0; i < 2; ++i) {
        const QRect area = onSheet(page, areaOf(page.draws[i]), dpi);
        const QRgb middle = sheet.pixel(area.center());
        EXPECT_TRUE(i == 0 ? isRed(middle) : isBlue(middle)) << i << " " << std::hex << middle;
        // The caption's line: from its baseline up to its size, across its room.
        const PdfText& text = page.texts[i];
        const QRect line = onSheet(page,
                                   QRectF(text.baseline.x(), text.baseline.y() - 1,
                                          std::max(1.0, text.caption.width * text.size), text.size + 1),
                                   dpi);
        int dark = 0;
        for (int y = line.top(); y <= line.bottom(); ++y)
            for (int x = line.left(); x <= line.right(); ++x)
                dark += isDark(sheet.pixel(x, y));
        EXPECT_GT(dark, 20) << "caption " << i;
        EXPECT_LT(dark, line.width() * line.height() / 2) << "caption " << i;
    }
    for (const QLineF& guide : page.guides) {
        const QPointF middle = pageToDevice(page, dpi, dpi).map(guide.center());
        const QPoint at = middle.toPoint();
        // A quarter point wide: the pixel on the line, or its neighbour across it, is inked.
        const bool vertical = guide.x1() == guide.x2();
        const QPoint across = vertical ? QPoint(1, 0) : QPoint(0, 1);
        const bool inked = isInked(sheet.pixel(at)) || isInked(sheet.pixel(at - across));
        EXPECT_TRUE(inked) << guide.x1() << "," << guide.y1() << " " << guide.x2() << "," << guide.y2();
        EXPECT_TRUE(isWhite(sheet.pixel(at + 3 * across)));
    }
}

// A stop asked for while a page is drawn is seen before its next picture, which is never drawn.
TEST_F(PageDrawingFixture, AStopBetweenPicturesLeavesTheRestUndrawn)
{
    const QByteArray red = picture("red.jpg", {.width = 400, .height = 600, .colour = Qt::red});
    const QByteArray blue = picture("blue.jpg", {.width = 400, .height = 600, .colour = Qt::blue});
    const PdfDocument document = planPhotoJob({red, blue}, optionsFor("10x15")).document;
    const PdfPage& page = document.pages[0];
    QImage sheet = blankSheet(page.size, 40);
    std::atomic<bool> stop{false};
    std::vector<int> drawnPictures;
    {
        QPainter painter(&sheet);
        EXPECT_THROW(drawPage(painter, document, page, &stop,
                              [&](int picture) {
                                  drawnPictures.push_back(picture);
                                  stop = true;
                              }),
                     PdfCancelled);
    }
    EXPECT_EQ(drawnPictures, std::vector<int>{0});
    EXPECT_TRUE(isRed(sheet.pixel(onSheet(page, areaOf(page.draws[0]), 40).center())));
    EXPECT_TRUE(isWhite(sheet.pixel(onSheet(page, areaOf(page.draws[1]), 40).center())));
}

// A picture whose file has gone or changed since the plan cannot be drawn: the error names it.
TEST_F(PageDrawingFixture, APictureThatChangedSinceThePlanIsNotDrawn)
{
    const QByteArray path = picture("photo.jpg", {.width = 400, .height = 600});
    const PdfDocument document = planPhotoJob({path}, optionsFor("full")).document;
    ASSERT_TRUE(fixtures::writeFile(path, fixtures::makeJpeg({.width = 600, .height = 400})));
    try {
        drawn(document, document.pages[0], 20);
        ADD_FAILURE() << "drawn";
    } catch (const PdfError& error) {
        EXPECT_STREQ(error.what(), "photo.jpg: changed since it was chosen");
    }
}

// libjpeg scales by 1/2, 1/4 and 1/8: the smallest that still gives the device's pixels, and the
// picture's own pixels when the device wants as many or more.
TEST(DecodeScaleTest, TheSmallestDecodeThatStillMeetsTheDeviceAndNeverMoreThanThePicture)
{
    const struct {
        int width, height;
        double across, down;
        int scale;
    } cases[] = {
        {4000, 3000, 500, 375, 8},   {4000, 3000, 501, 375, 4},   {4000, 3000, 1000, 750, 4},
        {4000, 3000, 1000, 751, 2},  {4000, 3000, 2000.5, 10, 1}, {4000, 3000, 9000, 6000, 1},
        {4001, 3001, 500.5, 375, 8}, {1000, 10, 100, 2, 8},       {1000, 10, 100, 3, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeScaleFor(c.width, c.height, c.across, c.down), c.scale)
            << c.width << "x" << c.height << " for " << c.across << "x" << c.down;
}

} // namespace
} // namespace qm
