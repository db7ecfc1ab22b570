/*
 * Checks what parseJpegHeader and readJpegHeader report for JPEG bytes built by the fixtures:
 * frame size, component count, colour space, Adobe marker, frame kind, sample precision,
 * orientation and ICC chunks. Each test builds its input with fixtures::makeJpeg, sometimes
 * rewriting the frame marker with fixtures::withFrame, parses it and compares the JpegHeader
 * fields with what the spec asked for. The ICC test goes through a real file because
 * readIccProfile reads the chunks back from a RegularFile, using the chunk list the header
 * recorded. The last test separates input that is refused with JpegError from input that is only
 * cut short.
 */
#include "jpeg/JpegHeader.h"
#include "fixtures/JpegFixtures.h"
#include "jpeg/JpegError.h"
#include "platform/PathText.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qm {
namespace {

using fixtures::JpegSpec;
using Kind = JpegSpec::Kind;

// One row of the parameterised colour test: the fixture spec, then the component count, colour
// space and Adobe-marker flag the parser must report for it.
struct ColourCase {
    const char* name;
    JpegSpec spec;
    int components;
    JpegColourSpace colourSpace;
    bool adobe;
};

// Lets gtest print a case by its name in failure messages instead of dumping the struct's bytes.
void PrintTo(const ColourCase& c, std::ostream* out) { *out << c.name; }

class JpegHeaderColourTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(JpegHeaderColourTest, ComponentsColourSpaceAndAdobeMarkerAreRead)
{
    const ColourCase& c = GetParam();
    const QByteArray jpeg = fixtures::makeJpeg(c.spec);
    const JpegHeader h = parseJpegHeader(jpeg.constData(), jpeg.size());
    EXPECT_TRUE(h.hasFrame);
    EXPECT_EQ(h.width, c.spec.width);
    EXPECT_EQ(h.height, c.spec.height);
    EXPECT_EQ(h.components, c.components);
    EXPECT_EQ(h.colourSpace, c.colourSpace);
    EXPECT_EQ(h.adobeMarker, c.adobe);
    // None of these specs asks for another precision, so each must read back as 8.
    EXPECT_EQ(h.samplePrecision, 8);
}

// Note the kinds: Kind::PlainCmyk must read as CMYK while Kind::Cmyk must read as YCCK, and both
// carry the Adobe marker, as StoredRgb does.
INSTANTIATE_TEST_SUITE_P(
    Kinds, JpegHeaderColourTest,
    ::testing::Values(
        ColourCase{"Grey", JpegSpec{.width = 33, .height = 17, .kind = Kind::Grey}, 1, JpegColourSpace::Grey, false},
        ColourCase{"Ycc", JpegSpec{.width = 40, .height = 30}, 3, JpegColourSpace::YCbCr, false},
        ColourCase{"StoredRgb", JpegSpec{.width = 8, .height = 9, .kind = Kind::StoredRgb}, 3, JpegColourSpace::RGB,
                   true},
        ColourCase{"Cmyk", JpegSpec{.width = 16, .height = 16, .kind = Kind::PlainCmyk}, 4, JpegColourSpace::CMYK,
                   true},
        ColourCase{"Ycck", JpegSpec{.width = 16, .height = 24, .kind = Kind::Cmyk}, 4, JpegColourSpace::YCCK, true}),
    [](const ::testing::TestParamInfo<ColourCase>& info) { return std::string(info.param.name); });

TEST(JpegHeaderTest, FrameKindsTellProgressiveArithmeticLosslessAndPrecision)
{
    // All three share one size, so the cases differ only in frame marker and coding.
    const QByteArray base = fixtures::makeJpeg(JpegSpec{.width = 20, .height = 10});
    const QByteArray progressive = fixtures::makeJpeg(JpegSpec{.width = 20, .height = 10, .progressive = true});
    const QByteArray arithmetic = fixtures::makeJpeg(JpegSpec{.width = 20, .height = 10, .arithmetic = true});
    // Rows built with withFrame rewrite the base's frame marker: 0xC1 with precision 12 must read
    // as 12-bit, 0xC3 as lossless, and 0xCA as both progressive and arithmetic.
    struct Case {
        QByteArray bytes;
        bool progressive, arithmetic, lossless;
        int precision;
    } cases[] = {
        {base, false, false, false, 8},
        {progressive, true, false, false, 8},
        {arithmetic, false, true, false, 8},
        {fixtures::withFrame(base, 0xC1, 12), false, false, false, 12},
        {fixtures::withFrame(base, 0xC3), false, false, true, 8},
        {fixtures::withFrame(base, 0xCA), true, true, false, 8},
    };
    for (const Case& c : cases) {
        const JpegHeader h = parseJpegHeader(c.bytes.constData(), c.bytes.size());
        // The cases carry no name, so each failure is tagged with the frame marker the parser
        // found.
        SCOPED_TRACE(h.frameMarker);
        EXPECT_EQ(h.progressive, c.progressive);
        EXPECT_EQ(h.arithmetic, c.arithmetic);
        EXPECT_EQ(h.lossless, c.lossless);
        EXPECT_EQ(h.samplePrecision, c.precision);
    }
}

TEST(JpegHeaderTest, OrientationTwoToEightIsKeptAndAnythingElseMeansUpright)
{
    for (const int tag : {0, 1, 2, 5, 6, 8, 9, 200}) {
        const QByteArray jpeg = fixtures::makeJpeg(JpegSpec{.orientation = tag});
        // Tags 0, 9 and 200 fall outside 1 to 8 and expect 1; tags 1, 2, 5, 6 and 8 come back
        // unchanged.
        const int expected = tag >= 1 && tag <= 8 ? tag : 1;
        EXPECT_EQ(parseJpegHeader(jpeg.constData(), jpeg.size()).orientation, expected) << tag;
    }
}

TEST(JpegHeaderTest, AnIccProfileSpreadOverChunksIsJoinedInOrderFromTheFile)
{
    // Larger than one APP2 segment holds, so libjpeg writes it in several chunks.
    QByteArray profile(150000, '\0');
    // The bytes vary along the profile, so chunks joined out of order would not compare equal to
    // it.
    for (int i = 0; i < profile.size(); ++i)
        profile[i] = static_cast<char>(i * 7 + i / 251);
    QTemporaryDir dir;
    const QByteArray path = pathBytes(dir.path()) + "/icc.jpg";
    ASSERT_TRUE(fixtures::writeFile(path, fixtures::makeJpeg(JpegSpec{.iccProfile = profile})));
    const RegularFile file(path);
    const JpegHeader h = readJpegHeader(file);
    // 150000 bytes need three APP2 chunks, so the header must list three entries for
    // readIccProfile to read and join.
    ASSERT_EQ(h.icc.size(), 3u);
    EXPECT_EQ(readIccProfile(file, h), profile);
}

TEST(JpegHeaderTest, DataThatIsNoJpegIsRefusedAndDamageEndsTheWalk)
{
    const QByteArray text("not a jpeg");
    // Plain text and a zero length must both throw JpegError rather than return an empty header.
    EXPECT_THROW(parseJpegHeader(text.constData(), text.size()), JpegError);
    EXPECT_THROW(parseJpegHeader(text.constData(), 0), JpegError);
    const QByteArray jpeg = fixtures::makeJpeg(JpegSpec{.width = 20, .height = 10});
    // Cut inside the header: what was read before the cut stays, nothing past it is made up.
    for (const int cut : {2, 3, 20, 100}) {
        // None of these cuts gets past a complete frame, so hasFrame stays false and nothing is
        // thrown; cut 2 leaves only the start-of-image marker.
        const JpegHeader h = parseJpegHeader(jpeg.constData(), cut);
        EXPECT_FALSE(h.hasFrame) << cut;
    }
}

} // namespace
} // namespace qm
