/*
 * Paints single grid cells onto a white 200 x 200 canvas and checks chosen pixels: the small mark
 * of a cell without a thumbnail, the outline, gradient and inner colours of each state with and
 * without focus, a thumbnail drawn upright inside its frames, and a caption centred or cut with an
 * ellipsis. The fixture's paint builds a CellPaintContext from the shared palette and caption
 * cache and hands the optional picture over through a getter. Captions are cached, so the test
 * that paints two names clears the cache between them.
 */
#include "grid/CellPainting.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace qm {
namespace {

const QColor Background(255, 255, 255);

class CellPaintingTest : public ::testing::Test {
protected:
    // Paints one 147 x 167 cell at (10, 10) of a white canvas at display size 127.
    QImage paint(const TThumbData& entry, TsvItemState state, bool focused, const Bitmap24* picture = nullptr)
    {
        // A fresh canvas on each call, so two calls' images can be compared whole, as the first
        // test does.
        QImage canvas(200, 200, QImage::Format_RGB32);
        canvas.fill(Background);
        QPainter painter(&canvas);
        painter.setFont(font);
        const CellPaintContext context{focused, 127, &palette, &captions};
        // The cell is painted at index 0; the getter returns null when the test passes no picture.
        paintThumbCell(painter, cell, 0, entry, state, context, [picture] { return picture; });
        return canvas;
    }
    static QColor at(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

    // Right and bottom come to 10 + 147 = 157 and 10 + 167 = 177, the exclusive bounds the state
    // test uses.
    const QRect cell{10, 10, 147, 167};
    const CellPalette palette = GenCellColors();
    CaptionCache captions;
    QFont font = QFont(QStringLiteral("DejaVu Sans"), 8);
};

TEST_F(CellPaintingTest, ACellWithoutThumbnailShowsTheSmallMarkAboveTheCentre)
{
    TThumbData entry;
    entry.FileName = "a.jpg";
    const QImage image = paint(entry, svNormal, true);
    // x = 10 + 147 / 2 = 83, y = 10 + 167 / 2 - 10 = 83: frame 81 .. 84, white 82 .. 83.
    for (int i = 81; i <= 84; ++i) {
        // Grey 181 is the mark's frame in a focused normal cell, the same grey as the focused hot
        // cell's thumbFrame in the next test.
        EXPECT_EQ(at(image, i, 81), QColor(181, 181, 181)) << i;
        EXPECT_EQ(at(image, i, 84), QColor(181, 181, 181)) << i;
        EXPECT_EQ(at(image, 81, i), QColor(181, 181, 181)) << i;
    }
    for (const QPoint p : {QPoint(82, 82), QPoint(83, 82), QPoint(82, 83), QPoint(83, 83)})
        EXPECT_EQ(at(image, p.x(), p.y()), Qt::white);
    EXPECT_EQ(at(image, 80, 80), Background);
    EXPECT_EQ(at(image, 12, 12), Background); // a normal cell keeps the background

    entry.HasThumb = true; // finished without a thumbnail: the same mark
    EXPECT_EQ(paint(entry, svNormal, true), image);
}

TEST_F(CellPaintingTest, StateColoursWithAndWithoutFocus)
{
    TThumbData entry;
    struct Case {
        TsvItemState state;
        bool focused;
        QColor outline, top, bottom, inner, thumbFrame;
    };
    // The inner colour follows focus only: both hot rows repeat the selected rows' inner colours.
    const QColor focusedInner(234, 243, 248), unfocusedInner(245, 245, 246);
    const Case cases[] = {
        {svSelected, true, QColor(153, 206, 253), QColor(239, 248, 253), QColor(196, 239, 252), focusedInner,
         QColor(153, 206, 253)},
        {svSelected, false, QColor(217, 217, 217), QColor(251, 251, 252), QColor(233, 233, 234), unfocusedInner,
         QColor(217, 217, 217)},
        {svHot, true, QColor(153, 222, 253), QColor(246, 251, 253), QColor(230, 245, 253), focusedInner,
         QColor(181, 181, 181)},
        {svHot, false, QColor(153, 222, 253), QColor(246, 251, 253), QColor(230, 245, 253), unfocusedInner,
         QColor(217, 217, 217)},
    };
    // Right and bottom are exclusive, so the last pixels of the cell are at x 156 and y 176.
    const int left = 10, top = 10, right = 157, bottom = 177;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " focused " << c.focused);
        const QImage image = paint(entry, c.state, c.focused);
        EXPECT_EQ(at(image, left + 5, top), c.outline);
        EXPECT_EQ(at(image, right - 1, top + 50), c.outline);
        EXPECT_EQ(at(image, left + 5, bottom - 1), c.outline);
        // The corner pixels show the inner colour rather than the outline, so the outline leaves
        // its four corners out.
        for (const QPoint corner :
             {QPoint(left, top), QPoint(left, bottom - 1), QPoint(right - 1, top), QPoint(right - 1, bottom - 1)})
            EXPECT_EQ(at(image, corner.x(), corner.y()), c.inner);
        EXPECT_EQ(at(image, left + 1, top + 2), c.inner); // the open line starts two below the top
        EXPECT_EQ(at(image, right - 2, top + 2), c.inner);
        EXPECT_EQ(at(image, left + 50, bottom - 2), c.inner);
        EXPECT_NE(at(image, left + 1, top + 1), c.inner); // and has no top edge
        // The gradient is sampled one pixel below the top and three above the bottom, within 2 per
        // channel for rounding; blue is not compared.
        const QColor first = at(image, left + 5, top + 1), last = at(image, left + 5, bottom - 3);
        EXPECT_NEAR(first.red(), c.top.red(), 2);
        EXPECT_NEAR(first.green(), c.top.green(), 2);
        EXPECT_NEAR(last.red(), c.bottom.red(), 2);
        EXPECT_NEAR(last.green(), c.bottom.green(), 2);
        // (81, 81) is the corner of the small mark's frame, as in the first test, because this
        // entry has no thumbnail.
        EXPECT_EQ(at(image, 81, 81), c.thumbFrame);
    }
}

TEST_F(CellPaintingTest, TheThumbnailIsDrawnUprightInsideItsFrames)
{
    TThumbData entry;
    entry.ThumbWidth = 100;
    entry.ThumbHeight = 50;
    entry.ThumbStream = std::make_unique<QByteArray>("x");
    entry.HasThumb = true;
    // With the stream, sizes and HasThumb set, the test expects this 100 x 50 picture to be drawn
    // at its own size.
    Bitmap24 picture(100, 50);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) {
            // Three bytes per pixel; the expected colours show byte 2 read as red and byte 0 as
            // blue.
            std::uint8_t* p = picture.scanLine(y) + 3 * x;
            p[2] = y < 25 ? 255 : 0; // red top half, blue bottom half
            p[0] = y < 25 ? 0 : 255;
        }
    const QImage image = paint(entry, svNormal, false, &picture);
    // x = 10 + (147 - 100) / 2 = 33, y = 10 + (167 - 50) / 2 - 10 = 58.
    EXPECT_EQ(at(image, 33, 58), QColor(255, 0, 0));
    // The last pixel, at 33 + 99 = 132 and 58 + 49 = 107, is blue, so the bottom half stays at the
    // bottom: drawn upright, not flipped.
    EXPECT_EQ(at(image, 132, 107), QColor(0, 0, 255));
    // One pixel outside the picture is a white frame and two outside a grey 217 frame; (134, 109)
    // is that grey past the bottom right corner.
    EXPECT_EQ(at(image, 32, 57), Qt::white);
    EXPECT_EQ(at(image, 31, 56), QColor(217, 217, 217));
    EXPECT_EQ(at(image, 134, 109), QColor(217, 217, 217));
}

TEST_F(CellPaintingTest, NamesAreCentredInTheCaptionStripAndCutWithAnEllipsis)
{
    TThumbData shortName, longName;
    shortName.FileName = "a&b.jpg";
    // Eighty letters plus the extension must not fit in the 147 pixel cell, so this name has to be
    // cut.
    longName.FileName = QByteArray(80, 'w') + ".jpg";
    const QImage shortImage = paint(shortName, svNormal, true);
    captions.clear();
    const QImage longImage = paint(longName, svNormal, true);
    // Finds the first and last columns with dark ink (red below 128) in the caption strip, rows
    // 157 to 176 of the canvas.
    auto inkColumns = [](const QImage& image) {
        int first = -1, last = -1;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 157; y < 177; ++y)
                if (image.pixelColor(x, y).red() < 128) {
                    if (first < 0)
                        first = x;
                    last = x;
                }
        return std::pair(first, last);
    };
    const auto [shortFirst, shortLast] = inkColumns(shortImage);
    ASSERT_GE(shortFirst, 0);
    // The middle of the ink lies within 3 pixels of the cell's centre, 10 + 73.5 = 83.5.
    EXPECT_NEAR((shortFirst + shortLast) / 2.0, 10 + 147 / 2.0, 3);
    const auto [longFirst, longLast] = inkColumns(longImage);
    EXPECT_GE(longFirst, 10);
    EXPECT_LT(longLast, 157); // cut to the cell
    // The texts drawn: the ampersand as itself (no mnemonic), the long name ending in an ellipsis.
    const QFont font;
    EXPECT_EQ(captions.caption(0, shortName.FileName, 147, font).text(), QStringLiteral("a&b.jpg"));
    const QString cut = captions.caption(1, longName.FileName, 147, font).text();
    // U+2026 is the ellipsis; the cut text keeps the name's own first letters and fits in 147
    // pixels.
    EXPECT_TRUE(cut.endsWith(QChar(0x2026))) << cut.toStdString();
    EXPECT_TRUE(cut.startsWith(QStringLiteral("www")));
    EXPECT_LE(QFontMetrics(font).horizontalAdvance(cut), 147);
}

} // namespace
} // namespace qm
