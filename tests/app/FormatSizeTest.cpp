/*
 * Checks the size text, the status-bar texts and the display cache limit against worked cases.
 * Sizes run through one parameterised test in the C locale, with each case named by its byte
 * count. A separate test pins the German decimal comma, and the status texts and cache limits are
 * checked by plain equality.
 */
#include "app/DisplayCacheLimit.h"
#include "app/StatusText.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

struct SizeCase {
    qint64 bytes;
    const char* text;
};

// Found by argument lookup in SizeCase's namespace, this prints a failing case as its bytes and
// expected text rather than as raw bytes.
void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.bytes << " -> \"" << c.text << '"'; }

class FormatSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(FormatSizeTest, FormatsInPowersOf1024RoundingHalfAwayFromZero)
{
    EXPECT_EQ(FormatSize(GetParam().bytes, QLocale::c()).toStdString(), GetParam().text);
}

// The cases sit on each unit's edges: 1023 stays in bytes, 1024 becomes kB, and 1048575 is still
// 1024 kB. MB shows two decimals and GB one, and nothing larger follows GB, so 5 TiB shows as
// 5120.0 GB.
INSTANTIATE_TEST_SUITE_P(Sizes, FormatSizeTest,
                         ::testing::Values(SizeCase{0, "0 byte"}, SizeCase{1, "1 byte"}, SizeCase{1023, "1023 byte"},
                                           SizeCase{1024, "1 kB"}, SizeCase{1536, "2 kB"}, SizeCase{2560, "3 kB"},
                                           SizeCase{1048575, "1024 kB"}, SizeCase{1048576, "1.00 MB"},
                                           SizeCase{1179648, "1.13 MB"}, // 1.125: printf's even rounding says 1.12
                                           SizeCase{1073741823, "1024.00 MB"}, SizeCase{1073741824, "1.0 GB"},
                                           SizeCase{1610612736, "1.5 GB"},
                                           SizeCase{1342177280, "1.3 GB"}, // 1.25: a half, away from zero
                                           SizeCase{qint64(5) << 40, "5120.0 GB"}, SizeCase{-5, "-5 byte"}),
                         [](const ::testing::TestParamInfo<SizeCase>& info) {
                             const qint64 bytes = info.param.bytes;
                             // Test names may hold only letters, digits and underscores, so a
                             // negative count is spelt out: -5 gives Minus5Bytes and 1024 gives
                             // 1024Bytes.
                             return (bytes < 0 ? "Minus" : "") + std::to_string(bytes < 0 ? -bytes : bytes) + "Bytes";
                         });

TEST(FormatSizeLocaleTest, UsesTheLocaleDecimalSeparatorWithoutGrouping)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(FormatSize(1179648, german), QStringLiteral("1,13 MB"));
    EXPECT_EQ(FormatSize(1073741823, german), QStringLiteral("1024,00 MB"));
    EXPECT_EQ(FormatSize(qint64(1234567) << 30, german), QStringLiteral("1234567,0 GB"));
}

TEST(StatusTextTest, CountsAndSelectedBytes)
{
    EXPECT_EQ(selectionStatusText(0, 0, 0, QLocale::c()), QStringLiteral("0 items, 0 selected (0 byte)"));
    EXPECT_EQ(selectionStatusText(12, 3, 1179648, QLocale::c()), QStringLiteral("12 items, 3 selected (1.13 MB)"));
    EXPECT_EQ(selectionStatusText(20000, 0, 0, QLocale::c()), QStringLiteral("20000 items, 0 selected (0 byte)"));
    EXPECT_EQ(openedStatusText(0), QString());
    EXPECT_EQ(openedStatusText(12),
              QStringLiteral(
                  "12 items. Drag one or more images to the down box while pressing the Ctrl key on your keyboard."));
}

// Each limit is width × height × 3 × 1.5. For example, 1920 × 1080 gives 9331200 and 1024 × 768
// gives 3538944.
TEST(DisplayCacheLimitTest, OneAndAHalfScreensOf24BitPixelsTiesToEven)
{
    EXPECT_EQ(displayCacheLimitFor(QSize(1920, 1080)), 9331200);
    EXPECT_EQ(displayCacheLimitFor(QSize(1024, 768)), 3538944);
    EXPECT_EQ(displayCacheLimitFor(QSize(1, 1)), 4);  // 4.5
    EXPECT_EQ(displayCacheLimitFor(QSize(1, 3)), 14); // 13.5
    EXPECT_EQ(displayCacheLimitFor(QSize(0, 0)), 0);
}

} // namespace
} // namespace qm
