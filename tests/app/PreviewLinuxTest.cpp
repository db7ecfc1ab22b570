// The Linux shell's own viewer: which call it recognises, and how it starts the viewer.
#include "fixtures/TemporaryFolder.h"
#include "platform/linux/LinuxShell.h"

#include "QtChecks.h"
#include <QFile>

#include <gtest/gtest.h>
#include <unistd.h>

namespace qm {
namespace {

TEST(LinuxShellTest, RecognisesOnlyThePictureViewerCall)
{
    EXPECT_EQ(LinuxShell::viewerPicture("rundll32.exe", "shimgvw.dll, ImageView_Fullscreen /a b/-c.jpg"),
              QByteArray("/a b/-c.jpg"));
    EXPECT_EQ(LinuxShell::viewerPicture("RUNDLL32.EXE", "shimgvw.dll, ImageView_Fullscreen /x.jpg"),
              QByteArray("/x.jpg"));
    EXPECT_EQ(LinuxShell::viewerPicture("rundll32.exe", "shimgvw.dll, ImageView_Fullscreen \xe9t\xe9.jpg"),
              QByteArray("\xe9t\xe9.jpg"));
    // A viewer call without a path is still a viewer call: nothing falls through to an address.
    EXPECT_EQ(LinuxShell::viewerPicture("rundll32.exe", "shimgvw.dll, ImageView_Fullscreen "), QByteArray());
    EXPECT_EQ(LinuxShell::viewerPicture("rundll32.exe", "other.dll, Run /x.jpg"), std::nullopt);
    EXPECT_EQ(LinuxShell::viewerPicture("https://example.org", ""), std::nullopt);
}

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
