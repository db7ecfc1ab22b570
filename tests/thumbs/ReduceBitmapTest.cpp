/*
 * Tests the thumbnail arithmetic. FitInBox scales a size into a box, keeping its ratio;
 * ChooseDecodeScale picks a JPEG decode divisor; ReduceBitmap averages a bitmap down to a target
 * size; and Bitmap24 stores its rows padded to four bytes, from the bottom up.
 */
#include "thumbs/ReduceBitmap.h"
#include "thumbs/ThumbMath.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

Bitmap24 filled(int w, int h, std::uint8_t value)
{
    Bitmap24 b(w, h);
    for (int y = 0; y < h; ++y)
        std::fill_n(b.scanLine(y), 3 * w, value);
    return b;
}

TEST(ThumbMathTest, FitInBox)
{
    struct Case {
        int w, h, maxW, maxH, fitW, fitH;
    };
    // Fits truncate. 400 x 300 into 255 gives 300 * 255 / 400 = 191.25, so 191; 10000 x 1 gives a
    // height of 0; and a zero side gives 0 x 0.
    const Case cases[] = {
        {400, 300, 255, 255, 255, 191}, {500, 375, 255, 255, 255, 191}, {375, 500, 255, 255, 191, 255},
        {512, 384, 255, 255, 255, 191}, {510, 509, 255, 255, 255, 254}, {200, 100, 255, 255, 200, 100},
        {255, 255, 255, 255, 255, 255}, {10000, 1, 255, 255, 255, 0},   {0, 0, 127, 127, 0, 0},
        {255, 10, 255, 255, 255, 10},   {20, 255, 127, 127, 9, 127},    {255, 191, 127, 127, 127, 95},
        {1000, 200, 300, 50, 250, 50},  {200, 1000, 50, 300, 50, 250},  {0, 300, 255, 255, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitInBox(c.w, c.h, c.maxW, c.maxH), QSize(c.fitW, c.fitH)) << c.w << "x" << c.h;
}

TEST(ThumbMathTest, ChooseDecodeScale)
{
    // The divisor is the largest of 1, 2, 4 and 8 that is not above q, and 1 for anything below 2.
    const std::pair<int, int> cases[] = {{-3, 1}, {0, 1}, {1, 1}, {2, 2},  {3, 2},
                                         {4, 4},  {7, 4}, {8, 8}, {11, 8}, {500, 8}};
    for (const auto& [q, scale] : cases)
        EXPECT_EQ(ChooseDecodeScale(q), scale) << q;
}

// Each target column averages one or two source columns. 145 spans of two and 110 of one make 290
// + 110 = 400 columns, so every column is used exactly once.
TEST(ReduceBitmapTest, FourHundredColumnsIntoTwoHundredFiftyFiveCoverEveryColumn)
{
    // Odd columns white, even ones black: a span of one shows 0 or 254, a span of two 127.
    Bitmap24 source(400, 1);
    for (int x = 0; x < 400; ++x)
        std::fill_n(source.scanLine(0) + 3 * x, 3, x % 2 ? 255 : 0);
    Bitmap24 target(255, 1);
    ReduceBitmap(source, target);
    int ones = 0, twos = 0;
    for (int i = 0; i < 255; ++i) {
        const int v = target.scanLine(0)[3 * i];
        twos += v == 127;
        ones += v == 0 || v == 254;
    }
    EXPECT_EQ(twos, 145);
    EXPECT_EQ(ones, 110);
    EXPECT_EQ(target.scanLine(0)[0], 0);         // column 0 alone
    EXPECT_EQ(target.scanLine(0)[3], 127);       // columns 1 and 2
    EXPECT_EQ(target.scanLine(0)[3 * 254], 127); // columns 398 and 399: the last one is used
}

TEST(ReduceBitmapTest, ThreeHundredRowsIntoOneNinetyOneLeaveTheLastRowOut)
{
    // Only the last of the 300 rows is white. The result stays black, so row 299 is never read,
    // while whitening row 298 does reach the last target row.
    Bitmap24 source(1, 300);
    std::fill_n(source.scanLine(299), 3, 255);
    Bitmap24 target(1, 191);
    ReduceBitmap(source, target);
    for (int y = 0; y < 191; ++y)
        EXPECT_EQ(target.scanLine(y)[0], 0) << y;
    std::fill_n(source.scanLine(298), 3, 255);
    ReduceBitmap(source, target);
    EXPECT_GT(target.scanLine(190)[0], 0);
}

TEST(ReduceBitmapTest, UniformAreasDarkenByOneUnlessCopied)
{
    Bitmap24 reduced(255, 191);
    ReduceBitmap(filled(400, 300, 255), reduced);
    // An average of 255 comes out as 254 and an average of 1 as 0: one below, but never under 0.
    EXPECT_EQ(reduced.scanLine(0)[0], 254);
    EXPECT_EQ(reduced.scanLine(190)[3 * 254 + 2], 254);
    ReduceBitmap(filled(400, 300, 1), reduced);
    EXPECT_EQ(reduced.scanLine(100)[0], 0);
    ReduceBitmap(filled(400, 300, 0), reduced);
    EXPECT_EQ(reduced.scanLine(100)[0], 0);

    // A source that already fits is copied, size and pixels: 2040 x 2040 decoded at 1/8 is 255 x 255.
    Bitmap24 copy(255, 255);
    const Bitmap24 fits = filled(255, 255, 255);
    ReduceBitmap(fits, copy);
    EXPECT_EQ(copy, fits);
    Bitmap24 larger(255, 255);
    const Bitmap24 small = filled(200, 100, 255);
    // When the source already fits, the target takes the source's size, here 200 x 100 in place of
    // 255 x 255.
    ReduceBitmap(small, larger);
    EXPECT_EQ(larger, small);
}

TEST(Bitmap24Test, RowsArePaddedAndStoredBottomUp)
{
    Bitmap24 b(5, 3);
    // A row of 5 pixels is 15 bytes, padded to 16; 4 pixels make 12, and 1 pixel makes 3, padded
    // to 4. Row 2, the last, starts the buffer, and row 0 sits two strides in.
    EXPECT_EQ(b.stride(), 16);
    EXPECT_EQ(Bitmap24::strideFor(4), 12);
    EXPECT_EQ(Bitmap24::strideFor(1), 4);
    EXPECT_EQ(b.scanLine(2), b.bits());
    EXPECT_EQ(b.scanLine(0), b.bits() + 2 * 16);
}

} // namespace
} // namespace qm
