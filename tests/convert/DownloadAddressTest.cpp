/*
 * Checks how a platform version and server flag map to a recommendation number, and how that
 * number becomes a download address. A parameterised table covers the mapping, with a readable
 * test name built from each case, and a second test builds addresses from made-up settings and
 * from the program's own.
 */
#include "convert/DownloadAddress.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

struct VersionCase {
    std::uint32_t platform, major, minor;
    bool isServer;
    int recommendation;
};

// gtest calls this to print a failing case, instead of dumping its raw bytes.
void PrintTo(const VersionCase& c, std::ostream* out)
{
    *out << "platform " << c.platform << ' ' << c.major << '.' << c.minor << (c.isServer ? " server" : "");
}

class DownloadRecommendationTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(DownloadRecommendationTest, TheVersionAndServerFlagChooseTheRecommendation)
{
    const VersionCase& c = GetParam();
    EXPECT_EQ(downloadRecommendation(BasicVersion{c.platform, c.major, c.minor}, c.isServer), c.recommendation);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, DownloadRecommendationTest,
    ::testing::Values(VersionCase{2, 5, 1, false, 3}, VersionCase{2, 5, 1, true, 3}, VersionCase{2, 5, 2, false, 2},
                      VersionCase{2, 5, 2, true, 2}, VersionCase{2, 6, 0, false, 4}, VersionCase{2, 6, 0, true, 4},
                      VersionCase{2, 6, 1, true, 5}, VersionCase{2, 6, 1, false, 6}, VersionCase{2, 6, 2, true, 5},
                      VersionCase{2, 6, 2, false, 7}, VersionCase{2, 6, 3, true, 5}, VersionCase{2, 6, 3, false, 7},
                      VersionCase{2, 6, 4, false, 8}, VersionCase{2, 10, 0, true, 8}, VersionCase{2, 4, 0, false, 1},
                      VersionCase{2, 5, 0, true, 1}, VersionCase{2, 5, 3, false, 1}, VersionCase{1, 4, 10, false, 9},
                      VersionCase{1, 6, 1, true, 9}, VersionCase{0, 6, 1, false, 9}),
    [](const ::testing::TestParamInfo<VersionCase>& info) {
        // Gives names such as Platform2V6_1Server; each combination appears once, so the names
        // stay unique as gtest requires.
        const VersionCase& c = info.param;
        return "Platform" + std::to_string(c.platform) + "V" + std::to_string(c.major) + "_" + std::to_string(c.minor) +
               (c.isServer ? "Server" : "");
    });

TEST(DownloadAddressTest, TheAddressJoinsPrefixLabelSuffixAndInstaller)
{
    DownloadSettings settings{QStringLiteral("https://dl."), QStringLiteral(".example"), {}, {}};
    for (int i = 0; i < 8; ++i)
        settings.siteLabels[static_cast<size_t>(i)] = QStringLiteral("site%1").arg(i + 1);
    for (int i = 0; i < 7; ++i)
        settings.installerNames[static_cast<size_t>(i)] = QStringLiteral("setup%1.exe").arg(i + 1);
    // Recommendations 1 to 6 pair label n with installer n; 7 reuses installer 6, 8 gives the bare
    // address of label 5 with no installer, and 9 pairs label 8 with installer 7.
    const char* expected[9] = {"https://dl.site1.example/setup1.exe", "https://dl.site2.example/setup2.exe",
                               "https://dl.site3.example/setup3.exe", "https://dl.site4.example/setup4.exe",
                               "https://dl.site5.example/setup5.exe", "https://dl.site6.example/setup6.exe",
                               "https://dl.site7.example/setup6.exe", "https://dl.site5.example/",
                               "https://dl.site8.example/setup7.exe"};
    for (int r = 1; r <= 9; ++r)
        EXPECT_EQ(downloadAddressFor(r, settings).toStdString(), expected[r - 1]) << r;
    // The program's own settings make absolute web addresses.
    for (int r = 1; r <= 9; ++r)
        EXPECT_TRUE(downloadAddressFor(r, downloadSettings()).startsWith(QStringLiteral("https://"))) << r;
}

} // namespace
} // namespace qm
