// A picture whose name is not UTF-8, which only a POSIX file system holds, dropped as its address's
// escaped bytes.
#include "gui/FileManagerDropFixture.h"

namespace qm {
namespace {

INSTANTIATE_TEST_SUITE_P(LinuxNames, FileManagerDropTest, ::testing::Values(QByteArray("caf\xe9.jpg")),
                         [](const ::testing::TestParamInfo<QByteArray>&) { return std::string("NotUtf8"); });

} // namespace
} // namespace qm
