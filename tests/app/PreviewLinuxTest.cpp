// How the Linux shell starts its own viewer.
#include "fixtures/TemporaryFolder.h"
#include "platform/linux/LinuxShell.h"

#include "QtChecks.h"
#include <QFile>

#include <gtest/gtest.h>
#include <unistd.h>

namespace qm {
namespace {

TEST(LinuxShellTest, TheViewerGetsThePathAsOneArgumentWithoutAShell)
{
    fixtures::TemporaryFolder dir;
    // A name a shell would split, expand and run; touch must receive it whole.
    const QByteArray path = QFile::encodeName(dir.path()) + "/it's a $(name) & `x`; \xe9.jpg";
    ASSERT_TRUE(spawnDetached("/usr/bin/touch", path));
    QTRY_VERIFY(::access(path.constData(), F_OK) == 0);
}

} // namespace
} // namespace qm
