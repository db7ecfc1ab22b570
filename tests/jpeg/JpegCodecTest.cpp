/*
 * Tests of the JPEG codec and its EXIF orientation helpers. They cover decoding each colour kind
 * into blue-green-red bitmaps, scaled sizes, round trips through compress, errors on bad input,
 * the limits on scans, work, memory and output size, the stop flag, and reading and applying
 * orientation. Most pictures come from fixtures::makeJpeg or claiming and go through decoded. Each
 * test loads a picture into a codec, sets its scale and limits, and then decodes.
 */
#include "jpeg/JpegCodec.h"
#include "fixtures/JpegFixtures.h"
#include "jpeg/ExifOrientation.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

using fixtures::claiming;
using fixtures::JpegSpec;

// Decodes at the given scale into a fresh bitmap; a JpegError from loading or decoding reaches the
// calling test.
Bitmap24 decoded(const QByteArray& jpeg, int scale = 1)
{
    JpegCodec codec;
    codec.loadFromMemory(jpeg);
    codec.setScale(scale);
    Bitmap24 b;
    codec.decode(b);
    return b;
}

TEST(JpegCodecTest, ColourKindsDecodeToBlueGreenRed)
{
    const QColor colour(200, 120, 40);
    struct Case {
        JpegSpec::Kind kind;
        int blue, green, red;
    };
    const int grey = 200; // a grey picture takes the red channel as its level
    for (const Case c : {Case{JpegSpec::Kind::Rgb, 40, 120, 200}, Case{JpegSpec::Kind::Grey, grey, grey, grey},
                         Case{JpegSpec::Kind::Cmyk, 40, 120, 200}}) {
        const Bitmap24 b =
            decoded(fixtures::makeJpeg(JpegSpec{.width = 24, .height = 16, .colour = colour, .kind = c.kind}));
        ASSERT_EQ(b.width(), 24);
        // Pixel (12, 8), near the middle of the 24 x 16 picture, at 3 bytes a pixel with blue
        // first. So for colour (200, 120, 40), p[0] should be near 40 and p[2] near 200.
        const std::uint8_t* p = b.scanLine(8) + 3 * 12;
        EXPECT_NEAR(p[0], c.blue, 4) << int(c.kind);
        EXPECT_NEAR(p[1], c.green, 4) << int(c.kind);
        EXPECT_NEAR(p[2], c.red, 4) << int(c.kind);
    }
}

TEST(JpegCodecTest, ScaledSizesRoundUp)
{
    JpegCodec codec;
    codec.loadFromMemory(fixtures::makeJpeg(JpegSpec{.width = 1001, .height = 999}));
    // Scaled sizes are the size divided by the scale, rounded up: 1001 / 2 = 500.5 gives 501, and
    // 1001 / 8 = 125.1 gives 126. The decoded bitmap must match what scaledWidth and scaledHeight
    // announce.
    for (const auto& [scale, w, h] : {std::tuple{1, 1001, 999}, {2, 501, 500}, {4, 251, 250}, {8, 126, 125}}) {
        codec.setScale(scale);
        EXPECT_EQ(codec.scaledWidth(), w);
        EXPECT_EQ(codec.scaledHeight(), h);
        Bitmap24 b;
        codec.decode(b);
        EXPECT_EQ(b.width(), w);
        EXPECT_EQ(b.height(), h);
    }
}

TEST(JpegCodecTest, RoundTripKeepsPixelsAndTopRowsOnTop)
{
    // The top 8 rows are white and the rest black, so a white row 0 and a black row 31 show that
    // scanLine(0) is the picture's top row.
    auto pixel = [](int, int y) { return y < 8 ? QColor(255, 255, 255) : QColor(0, 0, 0); };
    Bitmap24 picture = decoded(fixtures::makeJpeg(JpegSpec{.width = 32, .height = 32, .pixel = pixel}));
    EXPECT_GT(picture.scanLine(0)[0], 240);
    EXPECT_LT(picture.scanLine(31)[0], 15);
    JpegCodec codec;
    const Bitmap24 again = decoded(codec.compress(picture));
    // The bounds are looser than above because the pixels have now been through a second lossy
    // compression.
    EXPECT_GT(again.scanLine(0)[0], 230);
    EXPECT_LT(again.scanLine(31)[0], 25);
}

TEST(JpegCodecTest, BadInputRaisesErrors)
{
    JpegCodec codec;
    // An empty buffer and a start marker with nothing after it are both refused when loaded, not
    // later at decode.
    EXPECT_THROW(codec.loadFromMemory(QByteArray()), JpegError);
    EXPECT_THROW(codec.loadFromMemory(QByteArray("\xFF\xD8\xFF", 3)), JpegError);
    EXPECT_THROW(codec.loadFromFile("/nonexistent/file.jpg"), JpegError);
    Bitmap24 b;
    // After only failed loads there is nothing to decode, and decode throws instead of leaving b
    // untouched.
    EXPECT_THROW(codec.decode(b), JpegError);
    EXPECT_THROW(codec.compress(Bitmap24()), JpegError);
}

// A progressive picture (16 x 16 unless given) whose last scan is repeated until the file holds
// scans in all.
QByteArray withScans(int scans, const QByteArray& jpeg = fixtures::makeJpeg(JpegSpec{
                                    .width = 16, .height = 16, .progressive = true}))
{
    // Every scan from the last start-of-scan marker up to the end marker is copied (scans - own)
    // more times before that end marker. The file then holds own + (scans - own) = scans scans, so
    // scans must be at least own.
    const int last = jpeg.lastIndexOf(QByteArray("\xFF\xDA", 2));
    const int end = jpeg.lastIndexOf(QByteArray("\xFF\xD9", 2));
    const int own = jpeg.count(QByteArray("\xFF\xDA", 2));
    return jpeg.left(end) + jpeg.mid(last, end - last).repeated(scans - own) + jpeg.mid(end);
}

TEST(JpegCodecTest, ADecodeGivesUpPastAThousandScans)
{
    Bitmap24 b;
    JpegCodec codec;
    codec.loadFromMemory(withScans(JpegCodec::MaxScans));
    EXPECT_NO_THROW(codec.decode(b)); // repeated scans are only warned about
    codec.loadFromMemory(withScans(JpegCodec::MaxScans + 1));
    try {
        codec.decode(b);
        ADD_FAILURE() << "decoded past the scan limit";
    } catch (const JpegStopped&) {
        ADD_FAILURE() << "taken for a stop";
    } catch (const JpegError& error) {
        EXPECT_STREQ(error.what(), "damaged: more than 1,000 scans");
    }
    // A large picture's scans give up sooner: each of these goes through a million blocks, a few
    // hundred kilobytes of them would take a minute.
    codec.loadFromMemory(withScans(200, claiming(8000, 8000, true)));
    codec.setScale(8);
    try {
        codec.decode(b);
        ADD_FAILURE() << "decoded past the work limit";
    } catch (const JpegStopped&) {
        ADD_FAILURE() << "taken for a stop";
    } catch (const JpegError& error) {
        EXPECT_STREQ(error.what(), "damaged: more scans than a picture of its size needs");
    }
}

TEST(JpegCodecTest, ADecodeGivesUpWhenItsStopFlagIsSet)
{
    // The flag is set before decode starts, so the decode throws at once. Clearing it lets the
    // same loaded codec decode in full.
    std::atomic<bool> stop{true};
    JpegCodec codec;
    codec.setStopFlag(&stop);
    codec.loadFromMemory(fixtures::makeJpeg(JpegSpec{.width = 64, .height = 64, .progressive = true}));
    Bitmap24 b;
    EXPECT_THROW(codec.decode(b), JpegStopped);
    stop = false;
    codec.decode(b);
    EXPECT_EQ(b.width(), 64);
}

TEST(JpegCodecTest, ACompressionThatOutgrowsItsLimitFailsAndFreesItsBufferOnce)
{
    // Noise compresses badly: the output outgrows the first buffer before the limit stops it.
    Bitmap24 noise(256, 256);
    // A fixed linear congruential sequence whose bits 16 and up, cut to a byte, fill every
    // channel, so each run compresses the same noise.
    std::uint32_t seed = 1;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 3 * 256; ++x)
            noise.scanLine(y)[x] = static_cast<std::uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
    JpegCodec codec;
    const QByteArray whole = codec.compress(noise);
    // Makes sure that the limit of 40000 below lies under the real output size.
    ASSERT_GT(whole.size(), 40000);
    codec.setCompressLimit(40000);
    EXPECT_THROW(codec.compress(noise), JpegError);
    // A limit equal to the output size is enough, and the result is byte for byte the unlimited
    // one.
    codec.setCompressLimit(whole.size());
    EXPECT_EQ(codec.compress(noise), whole);
}

// A small picture whose frame header claims width x height.
TEST(JpegCodecTest, APictureFarLargerThanNeededIsRefusedBeforeItsBitmapIsMade)
{
    const long thumbnailLimit = JpegCodec::ReducedMemoryLimit;
    const struct {
        const char* what;
        QByteArray jpeg;
        int scale;
        qint64 needed;    // pixels; 0: only the memory limit
        const char* says; // nullptr: decodes
        long memoryLimit = JpegCodec::DefaultMemoryLimit;
    } cases[] = {
        {"a bomb for a thumbnail", claiming(65500, 65500, false), 8, 255 * 255,
         "too large to decode: 65,500 x 65,500 pixels"},
        {"a bomb within the memory limit", claiming(16000, 16000, false), 8, 0, nullptr},
        {"a bomb within the memory limit, but not needed", claiming(60000, 60000, false), 8, 255 * 255,
         "too large to decode: 60,000 x 60,000 pixels"},
        {"a progressive bomb: its coefficients alone exceed the limit", claiming(60000, 60000, true), 8, 0,
         "too large to decode: 60,000 x 60,000 pixels"},
        {"full size over the memory limit", claiming(60000, 60000, false), 1, 0,
         "too large to decode: 60,000 x 60,000 pixels"},
        {"a large picture its use needs", claiming(4000, 3000, false), 1, 4000 * 3000, nullptr},
        {"a 24 MP photo at full size for a thumbnail, as a carried size decodes it", claiming(6000, 4000, false), 1,
         255 * 255, nullptr, thumbnailLimit},
        {"48 MP at full size for a thumbnail", claiming(8000, 6000, false), 1, 255 * 255, nullptr, thumbnailLimit},
        {"54 MP at full size for a thumbnail", claiming(9000, 6000, false), 1, 255 * 255,
         "too large to decode: 9,000 x 6,000 pixels", thumbnailLimit},
        {"a progressive bomb for a thumbnail: its coefficients exceed a thumbnail's bound", claiming(9000, 9000, true),
         8, 255 * 255, "too large to decode: 9,000 x 9,000 pixels", thumbnailLimit},
    };
    // The memory limit is set before loading, and the scale and needed pixels after. For the first
    // case, 65,500 / 8 rounds up to 8,188, and 8,188 x 8,188 is far above the 255 x 255 needed, so
    // the picture is refused.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        JpegCodec codec;
        codec.setMemoryLimit(c.memoryLimit);
        codec.loadFromMemory(c.jpeg);
        codec.setScale(c.scale);
        codec.setNeededPixels(c.needed);
        Bitmap24 b;
        if (!c.says) {
            EXPECT_NO_THROW(codec.decode(b));
            EXPECT_EQ(b.width(), codec.scaledWidth());
            continue;
        }
        try {
            codec.decode(b);
            ADD_FAILURE() << "decoded";
        } catch (const JpegTooLarge& error) {
            EXPECT_STREQ(error.what(), c.says);
            // An empty bitmap shows the refusal came before any pixel memory was taken.
            EXPECT_TRUE(b.isEmpty());
        }
    }
}

TEST(ExifOrientationTest, ReadsTheTagOfEitherByteOrderAndTurnsBitmaps)
{
    JpegCodec codec;
    // A picture without an orientation tag reads as 1, the upright value.
    codec.loadFromMemory(fixtures::makeJpeg(JpegSpec{.orientation = 8}));
    EXPECT_EQ(codec.orientation(), 8);
    codec.loadFromMemory(fixtures::makeJpeg(JpegSpec{}));
    EXPECT_EQ(codec.orientation(), 1);

    const std::uint8_t little[] = {'E', 'x', 'i',  'f',  0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0,
                                   1,   0,   0x12, 0x01, 3, 0, 1,   0,   0,  0, 3, 0, 0, 0};
    EXPECT_EQ(exifOrientation(little, sizeof little), 3);
    EXPECT_EQ(exifOrientation(little, sizeof little - 6), 0); // cut inside the entry
    // A block without the Exif header gives 0, as a cut entry does, not the upright 1.
    const std::uint8_t noExif[] = {'J', 'F', 'I', 'F', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0};
    EXPECT_EQ(exifOrientation(noExif, sizeof noExif), 0);

    // A 3 x 2 bitmap whose pixel (x, y) holds 10 * y + x.
    Bitmap24 b(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            b.scanLine(y)[3 * x] = static_cast<std::uint8_t>(10 * y + x);
    struct Case {
        int orientation, width, topLeft, topRight;
    };
    // Pixel (x, y) holds 10 * y + x. For orientation 6 the result is 2 wide, with (0, 1) = 10 at
    // its top left and (0, 0) = 0 at its top right. For orientation 3 the corners become (2, 1) =
    // 12 and (0, 1) = 10.
    for (const Case c : {Case{1, 3, 0, 2}, Case{2, 3, 2, 0}, Case{3, 3, 12, 10}, Case{4, 3, 10, 12}, Case{5, 2, 0, 10},
                         Case{6, 2, 10, 0}, Case{7, 2, 12, 2}, Case{8, 2, 2, 12}}) {
        const Bitmap24 t = orientUpright(b, c.orientation);
        EXPECT_EQ(t.width(), c.width) << c.orientation;
        EXPECT_EQ(t.scanLine(0)[0], c.topLeft) << c.orientation;
        EXPECT_EQ(t.scanLine(0)[3 * (t.width() - 1)], c.topRight) << c.orientation;
    }
}

} // namespace
} // namespace qm
