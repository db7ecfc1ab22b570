// Names only a POSIX file system holds: names that differ only in case are two files, and a name
// need not be UTF-8.
#include "gui/ConversionListFixture.h"

namespace qm {
namespace {

TEST_F(ConversionListTest, DuplicatesAreRecognisedByTheExactPath)
{
    seedRows({});
    window->conversionList().insertPath(-1, path("P.jpg")); // another file on Linux
    select({0});
    window->ListBox2DragDrop(window->viewMain, rowCentre(0));
    window->Button1Click();
    EXPECT_EQ(rows(), (QList<QByteArray>{path("p.jpg"), path("P.jpg")}));
}

INSTANTIATE_TEST_SUITE_P(LinuxNames, ConversionListPreviewTest, ::testing::Values(QByteArray("caf\xe9 & co.jpg")),
                         [](const ::testing::TestParamInfo<QByteArray>&) { return std::string("NotUtf8"); });

} // namespace
} // namespace qm
