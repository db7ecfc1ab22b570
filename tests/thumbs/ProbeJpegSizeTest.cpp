/*
 * Tests ProbeJpegSize, which walks the JPEG markers from the start of image to the first frame
 * header and writes that frame's width and height. On a broken or cut-off stream it leaves both
 * outputs as they were given. The path overload reads the file first and throws FileOpenError when
 * it cannot open it.
 */
#include "thumbs/ProbeJpegSize.h"
#include "platform/PathText.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qm {
namespace {

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(static_cast<char>(v));
    return b;
}

struct ProbeCase {
    const char* name;
    QByteArray data;
    int width, height; // -7: left as it was
};

TEST(ProbeJpegSizeTest, MarkerWalkCases)
{
    // Height comes before width in the segment, and the bytes stop right after the width: the
    // probe needs nothing further.
    const QByteArray sof0 = bytes({0xFF, 0xC0, 0x00, 0x11, 0x08, 0x04, 0xB0, 0x06, 0x40}); // height 1200, width 1600
    // The length of 6 counts its own two bytes plus the four data bytes.
    const QByteArray app0 = bytes({0xFF, 0xE0, 0x00, 0x06, 1, 2, 3, 4});
    // Frame codes C0, C1, C2 and CF are read. DHT (C4) is skipped, and TEM and RST are read as
    // markers with no length. Lengths below 2, which would step backwards, fail the probe, as does
    // every point at which the stream can end early.
    const ProbeCase cases[] = {
        {"plain SOF0", bytes({0xFF, 0xD8}) + sof0, 1600, 1200},
        {"after an APP0 segment", bytes({0xFF, 0xD8}) + app0 + sof0, 1600, 1200},
        {"fill bytes before markers", bytes({0xFF, 0xD8, 0xFF, 0xFF, 0xFF}) + app0.mid(1) + bytes({0xFF, 0xFF}) + sof0,
         1600, 1200},
        {"SOF1", bytes({0xFF, 0xD8, 0xFF, 0xC1, 0x00, 0x11, 0x08, 0x00, 0x20, 0x00, 0x30}), 48, 32},
        {"SOF2, progressive", bytes({0xFF, 0xD8, 0xFF, 0xC2, 0x00, 0x11, 0x08, 0x0B, 0xB8, 0x0F, 0xA0}), 4000, 3000},
        {"SOF15", bytes({0xFF, 0xD8, 0xFF, 0xCF, 0x00, 0x11, 0x08, 0x00, 0x02, 0x00, 0x03}), 3, 2},
        {"DHT is no frame", bytes({0xFF, 0xD8, 0xFF, 0xC4, 0x00, 0x04, 0x00, 0x00}) + sof0, 1600, 1200},
        {"TEM and RST carry no length", bytes({0xFF, 0xD8, 0xFF, 0x01, 0xFF, 0xD3}) + sof0, 1600, 1200},
        {"no start of image", bytes({0xFF, 0xD9}) + sof0, -7, -7},
        {"empty", QByteArray(), -7, -7},
        {"one byte", bytes({0xFF}), -7, -7},
        {"broken marker sequence", bytes({0xFF, 0xD8, 0x00}) + sof0, -7, -7},
        {"segment not followed by a marker", bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 1, 2, 0x00}) + sof0, -7, -7},
        {"length 0 moves back", bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x00}) + sof0, -7, -7},
        {"length 1 moves back", bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x01}) + sof0, -7, -7},
        {"ends inside a length", bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x00}), -7, -7},
        {"ends after a marker code", bytes({0xFF, 0xD8, 0xFF, 0xE0}), -7, -7},
        {"ends inside the frame size", bytes({0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x04}), -7, -7},
        {"segment runs past the end", bytes({0xFF, 0xD8, 0xFF, 0xE1, 0xFF, 0xFF, 1}), -7, -7},
        {"only fill bytes", bytes({0xFF, 0xD8, 0xFF, 0xFF, 0xFF, 0xFF}), -7, -7},
    };
    for (const ProbeCase& c : cases) {
        // Both outputs start at -7, so any write in a case that must leave them alone shows.
        int width = -7, height = -7;
        ProbeJpegSize(reinterpret_cast<const std::uint8_t*>(c.data.constData()), static_cast<size_t>(c.data.size()),
                      width, height);
        EXPECT_EQ(width, c.width) << c.name;
        EXPECT_EQ(height, c.height) << c.name;
    }
}

TEST(ProbeJpegSizeTest, ReadsFilesAndRaisesForAMissingOne)
{
    QTemporaryDir dir;
    const QByteArray path = pathBytes(dir.path()) + "/a.jpg";
    QFile file(pathText(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // An APP0 segment of length 4 with two zero bytes, then SOF0 with height 0x64 = 100 and width
    // 0xC8 = 200.
    file.write(bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0, 0, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00, 0x64, 0x00, 0xC8}));
    file.close();
    int width = 0, height = 0;
    ProbeJpegSize(path, width, height);
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 100);
    EXPECT_THROW(ProbeJpegSize(path + ".gone", width, height), FileOpenError);
}

} // namespace
} // namespace qm
