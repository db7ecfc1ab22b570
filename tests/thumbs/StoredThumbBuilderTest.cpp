/*
 * Tests StoredThumbBuilder, which reads a named file from its folder, probes its JPEG size, sets
 * the codec's decode scale and decodes. It then fits the picture upright into 255 x 255 and stores
 * it again as a JPEG in a TThumbData record. When the probe finds no frame, the size carried over
 * from earlier probes is used, and 1 x 1 before any size was found. Files that cannot be loaded
 * report a message through the callback; missing, damaged or oversized files end without a stream
 * and without a message.
 */
#include "thumbs/StoredThumbBuilder.h"
#include "fixtures/JpegFixtures.h"
#include "platform/PathText.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qm {
namespace {

using fixtures::JpegSpec;

class StoredThumbBuilderTest : public ::testing::Test {
protected:
    // Members start in declaration order, so the temporary folder exists before its path is taken,
    // and codec and failures exist before the builder is bound to them.
    StoredThumbBuilderTest()
        : folder(pathBytes(dir.path()) + '/'),
          builder(codec, folder, 255, 255, [this](const QString& text) { failures.append(text); })
    {
    }

    QByteArray write(const QByteArray& name, const QByteArray& bytes)
    {
        EXPECT_TRUE(fixtures::writeFile(folder + name, bytes));
        return name;
    }

    TThumbData& build(const QByteArray& name)
    {
        // Records live behind unique_ptr, so references already handed out stay valid as the
        // vector grows.
        records.push_back(std::make_unique<TThumbData>());
        records.back()->FileName = name;
        builder.BuildStoredThumb(*records.back());
        return *records.back();
    }

    // The stored thumbnail decoded again.
    Bitmap24 stored(const TThumbData& record)
    {
        // A separate reader does the decoding, leaving the builder's codec at the scale the tests
        // read back.
        JpegCodec reader;
        reader.loadFromMemory(*record.ThumbStream);
        Bitmap24 b;
        reader.decode(b);
        return b;
    }

    QTemporaryDir dir;
    QByteArray folder;
    JpegCodec codec;
    QStringList failures;
    StoredThumbBuilder builder;
    std::vector<std::unique_ptr<TThumbData>> records;
};

TEST_F(StoredThumbBuilderTest, SizesScalesAndStoredSizes)
{
    struct Case {
        int width, height, scale, decodedW, decodedH, storedW, storedH;
    };
    // For example, 1600 x 1200 decodes at 1/4 to 400 x 300 and fits 255 x 191, and 2040 x 2040 at
    // 1/8 is exactly 255 x 255. 10000 x 1 is stored as 255 x 1, though FitInBox alone gives a
    // height of 0.
    const Case cases[] = {
        {1600, 1200, 4, 400, 300, 255, 191}, {4000, 3000, 8, 500, 375, 255, 191}, {3000, 4000, 8, 375, 500, 191, 255},
        {1024, 768, 2, 512, 384, 255, 191},  {510, 509, 1, 510, 509, 255, 254},   {200, 100, 1, 200, 100, 200, 100},
        {255, 255, 1, 255, 255, 255, 255},   {10000, 1, 1, 10000, 1, 255, 1},     {2040, 2040, 8, 255, 255, 255, 255},
    };
    for (const Case& c : cases) {
        const QByteArray name = QByteArray::number(c.width) + "x" + QByteArray::number(c.height) + ".jpg";
        write(name, fixtures::makeJpeg(JpegSpec{.width = c.width, .height = c.height, .colour = QColor(40, 90, 200)}));
        const TThumbData& record = build(name);
        EXPECT_EQ(codec.scale(), c.scale) << name.constData();
        EXPECT_EQ(codec.scaledWidth(), c.decodedW) << name.constData();
        EXPECT_EQ(codec.scaledHeight(), c.decodedH) << name.constData();
        EXPECT_TRUE(record.HasThumb.load());
        ASSERT_NE(record.ThumbStream, nullptr) << name.constData();
        EXPECT_EQ(record.ThumbWidth.load(), c.storedW) << name.constData();
        EXPECT_EQ(record.ThumbHeight.load(), c.storedH) << name.constData();
        const Bitmap24 back = stored(record);
        EXPECT_EQ(back.width(), c.storedW);
        EXPECT_EQ(back.height(), c.storedH);
    }
    EXPECT_TRUE(failures.isEmpty());
}

TEST_F(StoredThumbBuilderTest, AProgressivePictureIsDecodedAtItsOwnScaleAndStoredProgressive)
{
    write("progressive.jpg", fixtures::makeJpeg(JpegSpec{.width = 4000, .height = 3000, .progressive = true}));
    write("baseline.jpg", fixtures::makeJpeg(JpegSpec{.width = 4000, .height = 3000}));
    const TThumbData& first = build("progressive.jpg"); // the first file since start: no size carried over
    EXPECT_EQ(codec.scale(), 8);
    // ProbedWidth shows the probe read 4000 from the progressive frame as well.
    EXPECT_EQ(builder.ProbedWidth, 4000);
    JpegCodec reader;
    reader.loadFromMemory(*first.ThumbStream);
    EXPECT_TRUE(reader.progressive());
    const TThumbData& second = build("baseline.jpg");
    reader.loadFromMemory(*second.ThumbStream);
    EXPECT_FALSE(reader.progressive());
}

TEST_F(StoredThumbBuilderTest, AFileWithoutAFrameTheProbeCanFindTakesTheSizeCarriedOver)
{
    // Stray bytes after the start of image end the marker walk; the decoder skips them.
    QByteArray broken = fixtures::makeJpeg(JpegSpec{.width = 1600, .height = 1200});
    // Two zero bytes after the start of image form the probe's broken marker sequence.
    broken.insert(2, QByteArray(2, '\0'));
    write("broken.jpg", broken);
    build("broken.jpg");
    EXPECT_EQ(codec.scale(), 1); // 1 x 1 before any size was found
    EXPECT_EQ(records.back()->ThumbWidth.load(), 255);

    write("large.jpg", fixtures::makeJpeg(JpegSpec{.width = 4000, .height = 3000}));
    build("large.jpg");
    // With 4000 x 3000 carried over, the broken 1600 x 1200 decodes at 1/8 to 200 x 150, which
    // already fits and is stored as it is.
    const TThumbData& again = build("broken.jpg");
    EXPECT_EQ(codec.scale(), 8); // carried over from 4000 x 3000
    EXPECT_EQ(again.ThumbWidth.load(), 200);
    EXPECT_EQ(again.ThumbHeight.load(), 150);
}

// A decode is bounded by the thumbnail it makes, not by the file: a photo decoded at full size after
// a carried size is built, a progressive bomb (a few hundred bytes whose coefficients would take
// 243 MB at any scale) is finished without a thumbnail and without a word.
TEST_F(StoredThumbBuilderTest, ADecodeIsBoundedByTheThumbnailItMakes)
{
    QByteArray frameless = fixtures::makeJpeg(JpegSpec{.width = 6000, .height = 4000, .colour = Qt::darkGreen});
    frameless.insert(2, QByteArray(2, '\0')); // the probe finds no frame: 1 x 1 carried, full size decoded
    const struct {
        const char* name;
        QByteArray bytes;
        int scale;
        int storedWidth; // 0: no thumbnail
    } rows[] = {
        {"frameless-24mp.jpg", frameless, 1, 255},
        {"bomb.jpg", fixtures::claiming(9000, 9000, true), 8, 0},
    };
    // The bomb claims 9000 x 9000 and decodes at 1/8, yet it finishes with HasThumb set, no stream
    // and no message.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const TThumbData& record = build(write(row.name, row.bytes));
        EXPECT_EQ(codec.scale(), row.scale);
        EXPECT_TRUE(record.HasThumb.load());
        EXPECT_EQ(record.ThumbWidth.load(), row.storedWidth);
        EXPECT_EQ(record.ThumbStream != nullptr, row.storedWidth > 0);
    }
    EXPECT_TRUE(failures.isEmpty());
}

TEST_F(StoredThumbBuilderTest, FilesThatCannotBeLoadedShowTheMessageAndFinishWithoutThumbnail)
{
    write("empty.jpg", QByteArray());
    write("one.jpg", QByteArray(1, '\xFF'));
    write("text.jpg", QByteArray("not a picture at all"));
    // Each of these sets HasThumb with no stream and zero sizes, and each sends one message naming
    // the folder and the file.
    for (const char* name : {"empty.jpg", "one.jpg", "text.jpg"}) {
        const TThumbData& record = build(name);
        EXPECT_TRUE(record.HasThumb.load()) << name;
        EXPECT_EQ(record.ThumbStream, nullptr) << name;
        EXPECT_EQ(record.ThumbWidth.load(), 0) << name;
        EXPECT_EQ(record.ThumbHeight.load(), 0) << name;
    }
    ASSERT_EQ(failures.size(), 3);
    EXPECT_EQ(failures[0],
              QStringLiteral("An error occured when dealing with: ") + pathText(folder) + QStringLiteral("empty.jpg"));
}

TEST_F(StoredThumbBuilderTest, VanishedAndDamagedFilesFinishSilentlyAndTruncatedOnesStillBuild)
{
    const QByteArray good = fixtures::makeJpeg(JpegSpec{.width = 800, .height = 600, .colour = QColor(200, 30, 30)});
    const int data = fixtures::scanDataOffset(good);
    ASSERT_GT(data, 0);
    QByteArray damaged = good;
    // 0xFF 0xC8 with a zero length is put ten bytes into the scan data.
    damaged.insert(data + 10, QByteArray("\xFF\xC8\x00\x00", 4)); // an unexpected marker inside the scan
    write("damaged.jpg", damaged);
    // The truncated file keeps the headers and half of its scan data.
    write("truncated.jpg", good.left(data + (good.size() - data) / 2));

    // A name that was never written gives no file, no stream and no message.
    const TThumbData& vanished = build("vanished.jpg");
    EXPECT_TRUE(vanished.HasThumb.load());
    EXPECT_EQ(vanished.ThumbStream, nullptr);

    const TThumbData& broken = build("damaged.jpg");
    EXPECT_TRUE(broken.HasThumb.load());
    EXPECT_EQ(broken.ThumbStream, nullptr);

    // A cut-off file still builds: 800 x 600 fits 255 wide, and the decoded top keeps its red in
    // the third byte.
    const TThumbData& truncated = build("truncated.jpg");
    ASSERT_NE(truncated.ThumbStream, nullptr);
    EXPECT_EQ(truncated.ThumbWidth.load(), 255);
    const Bitmap24 top = stored(truncated);
    EXPECT_GT(top.scanLine(2)[2], 150); // the decoded part keeps its red
    EXPECT_TRUE(failures.isEmpty());
}

TEST_F(StoredThumbBuilderTest, StoredThumbnailsAreTurnedUprightByTheirOrientation)
{
    // Stored turned left (orientation 6): the picture's top-left is red, so upright the top-right is.
    auto pixel = [](int x, int y) { return x < 100 && y < 50 ? QColor(255, 0, 0) : QColor(0, 0, 255); };
    write("turned.jpg", fixtures::makeJpeg(JpegSpec{.width = 400, .height = 200, .pixel = pixel, .orientation = 6}));
    const TThumbData& record = build("turned.jpg");
    // Upright, the 400 x 200 picture stands 200 x 400, so it fits 127 x 255 (200 * 255 / 400 =
    // 127.5, truncated).
    EXPECT_EQ(record.ThumbWidth.load(), 127);
    EXPECT_EQ(record.ThumbHeight.load(), 255);
    const Bitmap24 upright = stored(record);
    const std::uint8_t* topRight = upright.scanLine(5) + 3 * 120;
    const std::uint8_t* topLeft = upright.scanLine(5) + 3 * 5;
    // Bytes are blue, green, red: the top-right must be red rather than blue, and the top-left
    // blue.
    EXPECT_GT(topRight[2], 200);
    EXPECT_LT(topRight[0], 60);
    EXPECT_GT(topLeft[0], 200);
}

TEST_F(StoredThumbBuilderTest, ADecodeGivenUpForAStopLeavesTheRecordUnbuiltAndSilent)
{
    std::atomic<bool> stop{true};
    // The flag is set before the build, so the decode gives up. HasThumb stays clear, no message
    // is sent, and the file can be built again.
    codec.setStopFlag(&stop);
    const TThumbData& record =
        build(write("big.jpg", fixtures::makeJpeg(JpegSpec{.width = 600, .height = 400, .progressive = true})));
    EXPECT_FALSE(record.HasThumb.load());
    EXPECT_EQ(record.ThumbStream, nullptr);
    EXPECT_TRUE(failures.isEmpty());
    stop = false;
    // With the flag cleared, the same file builds.
    TThumbData& again = build("big.jpg");
    EXPECT_TRUE(again.HasThumb.load());
    EXPECT_NE(again.ThumbStream, nullptr);
}

} // namespace
} // namespace qm
