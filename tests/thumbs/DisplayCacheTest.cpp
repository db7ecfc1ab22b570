/*
 * Tests the bilinear resampler BiResample and DisplayCache, which turns a catalogue record's
 * stored JPEG thumbnail into a display bitmap for a given thumbnail size. BiResample walks the
 * source in fixed-point steps where 32768 is one pixel; here the step follows from the width and
 * serves both axes. The cache decodes through the JpegCodec it is given and keeps one entry per
 * record, with its display size, byte size and last use from the FakeClock. It evicts the least
 * recently used entries to stay within its byte budget.
 */
#include "thumbs/DisplayCache.h"
#include "fakes/FakeClock.h"
#include "fixtures/JpegFixtures.h"
#include "thumbs/BiResample.h"
#include "thumbs/BitmapImage.h"

#include <gtest/gtest.h>

#include <vector>

namespace qm {
namespace {

using fixtures::JpegSpec;

// A bitmap whose pixel (x, y) holds x in blue and y in green, for following the samples taken.
Bitmap24 coordinates(int w, int h)
{
    // Values wrap past 255, so the tests stay below 256 pixels a side to read the coordinates back
    // exactly.
    Bitmap24 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            b.scanLine(y)[3 * x] = static_cast<std::uint8_t>(x);
            b.scanLine(y)[3 * x + 1] = static_cast<std::uint8_t>(y);
        }
    return b;
}

TEST(BiResampleTest, AStepOfTwoSamplesEveryOtherPixel)
{
    const Bitmap24 source = coordinates(255, 191);
    // The step is (source width - 1) times 32768 over the target width, here exactly 2.0. Target
    // (i, j) therefore lands on source (2i, 2j) and no blending shows.
    Bitmap24 target(127, 95); // step (254 * 32768) / 127 = 65536
    BiResample(source, target);
    for (int j : {0, 1, 50, 94})
        for (int i : {0, 1, 63, 126}) {
            EXPECT_EQ(target.scanLine(j)[3 * i], 2 * i);
            EXPECT_EQ(target.scanLine(j)[3 * i + 1], 2 * j);
        }
}

TEST(BiResampleTest, AStepOfOneCopiesAndLeavesTheLastRowAndColumnOut)
{
    Bitmap24 source = coordinates(32, 32);
    // The last row is made white. With a step of exactly one, target row j reads row j, and row 30
    // is the highest one read, so no white may show.
    std::fill_n(source.scanLine(31), 3 * 32, 255);
    Bitmap24 target(31, 31); // step (31 * 32768) / 31 = 32768
    BiResample(source, target);
    for (int j = 0; j < 31; ++j)
        for (int i = 0; i < 31; ++i) {
            ASSERT_EQ(target.scanLine(j)[3 * i], i);
            ASSERT_EQ(target.scanLine(j)[3 * i + 1], j);
        }
}

TEST(BiResampleTest, TallPicturesClampToTheLastRow)
{
    Bitmap24 source = coordinates(20, 255);
    // The vertical step is the horizontal one. Row 121 maps to 121 * 69176 / 32768 = 255.4, past
    // row 254, so it is clamped there; row 120 maps to 253.3 and blends to below 254.
    Bitmap24 target(9, 127); // step (19 * 32768) / 9 = 69176: rows 121 .. 126 pass the last source row
    BiResample(source, target);
    for (int j = 121; j <= 126; ++j)
        EXPECT_EQ(target.scanLine(j)[1], 254) << j;
    EXPECT_LT(target.scanLine(120)[1], 254);
    // Horizontally, column 8 samples x = 8 * 69176 / 32768 = 16.889: between 16 and 17.
    EXPECT_EQ(target.scanLine(0)[3 * 8], 16);
}

// The cache budget of 3 * 127 * 95 * 3 = 108585 bytes holds exactly three 127 x 95 display bitmaps
// at 3 bytes a pixel.
class DisplayCacheTest : public ::testing::Test {
protected:
    // Adds a record whose stored thumbnail is a w x h JPEG of one colour.
    int addRecord(int w, int h, QColor colour = Qt::gray)
    {
        // With w of 0 the record has no stream and a zero size, yet HasThumb is set: a built
        // record that got no thumbnail.
        auto record = std::make_unique<TThumbData>();
        if (w > 0) {
            record->ThumbStream = std::make_unique<QByteArray>(
                fixtures::makeJpeg(JpegSpec{.width = w, .height = h, .colour = colour, .quality = 80}));
            record->ThumbWidth = static_cast<std::uint16_t>(w);
            record->ThumbHeight = static_cast<std::uint16_t>(h);
        }
        record->HasThumb = true;
        catalogue.push_back(std::move(record));
        return static_cast<int>(catalogue.size()) - 1;
    }
    std::vector<int> cachedIndices() const
    {
        std::vector<int> indices;
        for (const auto& entry : cache.entries())
            indices.push_back(entry->Index);
        return indices;
    }

    Catalogue catalogue;
    JpegCodec displayJpeg;
    FakeClock clock;
    DisplayCache cache{catalogue, displayJpeg, clock, 3 * 127 * 95 * 3};
};

// Each case fixes the decode scale the shared codec was left at and the display size. For example,
// 255 x 191 at 127 fits 127 x 95 at full scale, 100 x 80 at 127 is kept as it is, and 255 x 1 at
// 31 ends up 31 x 0.
TEST_F(DisplayCacheTest, SizesAndScalesOfTheDisplayBitmap)
{
    struct Case {
        int storedW, storedH, thumbSize, scale, width, height;
    };
    const Case cases[] = {
        {255, 191, 127, 1, 127, 95}, {255, 255, 31, 8, 31, 31},    {100, 80, 127, 1, 100, 80},
        {255, 20, 31, 1, 31, 2},     {255, 1, 31, 1, 31, 0},       {20, 255, 127, 1, 9, 127},
        {255, 255, 63, 4, 63, 63},   {255, 191, 255, 1, 255, 191},
    };
    for (const Case& c : cases) {
        const int index = addRecord(c.storedW, c.storedH);
        const Bitmap24* bitmap = cache.DisplayBitmap(index, c.thumbSize);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(displayJpeg.scale(), c.scale) << c.storedW << "x" << c.storedH << " at " << c.thumbSize;
        EXPECT_EQ(bitmap->width(), c.width) << c.storedW << "x" << c.storedH << " at " << c.thumbSize;
        EXPECT_EQ(bitmap->height(), c.height) << c.storedW << "x" << c.storedH << " at " << c.thumbSize;
        // The entry's byte size is width * height * 3, without the row padding that Bitmap24 adds,
        // so the 31 x 0 case counts 0 bytes.
        EXPECT_EQ(cache.entries().back()->ByteSize, c.width * c.height * 3);
        // Clearing between cases keeps the entry just made last in the list and the budget free.
        cache.ClearDisplayCache();
    }
}

// From 5 pixels a side the bilinear resampler draws the display bitmap, below that Qt's stretch:
// a thumbnail of stripes tells the two apart.
TEST_F(DisplayCacheTest, TheResamplerDrawsFromFivePixelsASideAndQtsStretchBelow)
{
    struct Case {
        int storedW, storedH, thumbSize;
        bool resampled;
    };
    // Only 3 * width bytes of each row are taken, so padding bytes never decide the comparison.
    const auto rows = [](const Bitmap24& bitmap) {
        std::vector<QByteArray> all;
        for (int y = 0; y < bitmap.height(); ++y)
            all.emplace_back(reinterpret_cast<const char*>(bitmap.scanLine(y)), 3 * bitmap.width());
        return all;
    };
    // By the truncating fit seen in the first test, the display sizes are 31 x 4, 31 x 6, 127 x 3,
    // 127 x 9 and 1 x 127. Only the two with both sides at least 5 are resampled.
    for (const Case& c : {Case{255, 40, 31, false}, Case{255, 50, 31, true}, Case{255, 8, 127, false},
                          Case{255, 20, 127, true}, Case{4, 255, 127, false}}) {
        SCOPED_TRACE(testing::Message() << c.storedW << "x" << c.storedH << " at " << c.thumbSize);
        const QByteArray stream = fixtures::makeJpeg(
            JpegSpec{.width = c.storedW,
                     .height = c.storedH,
                     .pixel = [](int x, int y) { return QColor(x * 37 % 256, y * 53 % 256, (x + y) % 2 * 255); },
                     .quality = 80});
        auto record = std::make_unique<TThumbData>();
        record->ThumbStream = std::make_unique<QByteArray>(stream);
        record->ThumbWidth = static_cast<std::uint16_t>(c.storedW);
        record->ThumbHeight = static_cast<std::uint16_t>(c.storedH);
        record->HasThumb = true;
        catalogue.push_back(std::move(record));
        const Bitmap24* shown = cache.DisplayBitmap(static_cast<int>(catalogue.size()) - 1, c.thumbSize);
        ASSERT_NE(shown, nullptr);
        // A separate codec decodes the stored stream at full size, giving one common source for
        // both references.
        JpegCodec codec;
        codec.loadFromMemory(stream);
        Bitmap24 decoded;
        codec.decode(decoded);
        Bitmap24 resampled(shown->width(), shown->height()), stretched(shown->width(), shown->height());
        BiResample(decoded, resampled);
        stretchBitmap(decoded, stretched);
        // The two references must differ; otherwise the comparison below could not tell which
        // method drew the bitmap.
        ASSERT_NE(rows(resampled), rows(stretched));
        EXPECT_EQ(rows(*shown), rows(c.resampled ? resampled : stretched));
        cache.ClearDisplayCache();
    }
}

TEST_F(DisplayCacheTest, HitsRenewOnlyTheUseAndASizeChangeReplacesTheEntry)
{
    const int index = addRecord(255, 191);
    clock.now = 100;
    // The first call, at time 100, decodes. The same index and size at 101 return the same bitmap
    // pointer and only move LastUse.
    const Bitmap24* first = cache.DisplayBitmap(index, 127);
    clock.now = 101;
    EXPECT_EQ(cache.DisplayBitmap(index, 127), first);
    ASSERT_EQ(cache.entries().size(), 1u);
    EXPECT_EQ(cache.entries()[0]->LastUse, 101);
    // A new size for a cached index replaces its entry in place. 255 x 191 at 63 fits 63 x 47, and
    // the byte count falls to that one bitmap.
    const Bitmap24* smaller = cache.DisplayBitmap(index, 63);
    ASSERT_EQ(cache.entries().size(), 1u);
    EXPECT_EQ(cache.entries()[0]->DisplaySize, 63);
    EXPECT_EQ(smaller->width(), 63);
    EXPECT_EQ(cache.DisplayCacheBytes(), 63 * 47 * 3);
}

TEST_F(DisplayCacheTest, ARecordWithoutStoredThumbnailGivesNoneAndCachesNothing)
{
    const int index = addRecord(0, 0);
    // A missing stream gives null without touching the cache.
    EXPECT_EQ(cache.DisplayBitmap(index, 127), nullptr);
    EXPECT_TRUE(cache.entries().empty());
    EXPECT_EQ(cache.DisplayCacheBytes(), 0);
}

TEST_F(DisplayCacheTest, EvictionTakesTheLeastRecentlyUsedAndLaterOfEqualOnes)
{
    // The budget holds three 127 x 95 bitmaps.
    for (int i = 0; i < 5; ++i)
        addRecord(255, 191);
    clock.now = 10;
    // With a budget of three: 0 and 1 are used at 10, 2 at 11, and 0 is renewed at 12. Adding 3
    // goes over the budget, so 1, with the oldest use, goes.
    cache.DisplayBitmap(0, 127);
    cache.DisplayBitmap(1, 127); // 0 and 1 stamped alike
    clock.now = 11;
    cache.DisplayBitmap(2, 127);
    clock.now = 12;
    cache.DisplayBitmap(0, 127); // a hit renews 0
    cache.DisplayBitmap(3, 127); // over budget: 1 goes (earliest)
    EXPECT_EQ(cachedIndices(), (std::vector<int>{0, 2, 3}));
    cache.DisplayBitmap(2, 127); // now 0, 2 and 3 all share 12
    clock.now = 13;
    cache.DisplayBitmap(4, 127); // among equal ones the latest in the list goes first
    EXPECT_EQ(cachedIndices(), (std::vector<int>{0, 2, 4}));
    EXPECT_LE(cache.DisplayCacheBytes(), cache.DisplayCacheLimit());

    clock.now = 5; // the clock went back: every entry is later than now, the first goes
    cache.DisplayBitmap(1, 127);
    // The new entry for 1 is appended at the end, so entries keep the order they were made in.
    EXPECT_EQ(cachedIndices(), (std::vector<int>{2, 4, 1}));
}

TEST_F(DisplayCacheTest, TheEntryJustMadeIsNeverEvicted)
{
    // A 10-byte budget is smaller than any single 127 x 95 bitmap, so each new entry pushes out
    // every other entry but never itself.
    DisplayCache tiny(catalogue, displayJpeg, clock, 10);
    const int a = addRecord(255, 191);
    const int b = addRecord(255, 191);
    EXPECT_NE(tiny.DisplayBitmap(a, 127), nullptr);
    const Bitmap24* made = tiny.DisplayBitmap(b, 127);
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(tiny.entries().size(), 1u);
    EXPECT_EQ(tiny.entries()[0]->Index, b);
    EXPECT_EQ(made->width(), 127);
    // Clearing twice in a row is allowed and leaves the byte count at zero.
    tiny.ClearDisplayCache();
    tiny.ClearDisplayCache();
    EXPECT_EQ(tiny.DisplayCacheBytes(), 0);
}

TEST_F(DisplayCacheTest, AStoredThumbnailThatCannotBeDecodedLeavesTheCacheAsItWas)
{
    const int good = addRecord(255, 191);
    cache.DisplayBitmap(good, 127);
    auto broken = std::make_unique<TThumbData>();
    broken->ThumbStream = std::make_unique<QByteArray>("no jpeg");
    broken->ThumbWidth = 10;
    broken->ThumbHeight = 10;
    broken->HasThumb = true;
    catalogue.push_back(std::move(broken));
    // The undecodable stream raises JpegError out of DisplayBitmap. The cache neither gains an
    // entry nor loses the good one.
    EXPECT_THROW(cache.DisplayBitmap(1, 127), JpegError);
    EXPECT_EQ(cachedIndices(), std::vector<int>{0});
}

} // namespace
} // namespace qm
