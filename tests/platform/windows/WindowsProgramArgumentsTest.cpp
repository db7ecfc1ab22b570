#include "WindowsFiles.h"
#include "WindowsFolder.h"
#include "platform/ProgramArguments.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

using namespace windowstest;

std::vector<QByteArray> argumentsOf(HelperProcess& helper)
{
    std::vector<QByteArray> arguments;
    for (QByteArray line = helper.readLine(); !line.isEmpty(); line = helper.readLine())
        arguments.push_back(QByteArray::fromHex(line));
    return arguments;
}

// The C runtime's argv holds the ANSI code page, which has no letters for most of these: the
// program reads its arguments from the wide command line, with or without a QCoreApplication.
TEST(WindowsProgramArgumentsTest, ArgumentsArriveAsUtf8WhateverTheCodePageHolds)
{
    std::vector<QByteArray> given;
    for (const ScriptName& name : scriptNames())
        given.push_back("C:/Bilder/" + name.name);
    for (const QByteArray mode : {"arguments", "application-arguments"}) {
        SCOPED_TRACE(mode.constData());
        std::vector<QByteArray> arguments{mode};
        // QCoreApplication takes this option of its own out of argv.
        if (mode == "application-arguments")
            arguments.push_back("-qmljsdebugger=port:1");
        arguments.insert(arguments.end(), given.begin(), given.end());
        HelperProcess helper(arguments);
        ASSERT_TRUE(helper.started());
        const std::vector<QByteArray> got = argumentsOf(helper);
        ASSERT_EQ(got.size(), given.size() + 2);
        EXPECT_TRUE(got[0].endsWith("platform_windows_helper.exe")) << got[0].constData();
        EXPECT_EQ(got[1], mode);
        EXPECT_EQ(std::vector<QByteArray>(got.begin() + 2, got.end()), given);
        EXPECT_EQ(helper.wait(30000), DWORD(0));
    }
}

// cmd hands "*.jpg" over as typed: a picture argument names the files it matches, in the
// listing's order; one matching nothing, or with the pattern in a folder's name, stays as typed.
TEST(WindowsProgramArgumentsTest, APatternNamesTheFilesItMatchesAndOneMatchingNothingStaysAsTyped)
{
    fixtures::WindowsFolder folder;
    for (const QByteArray& name :
         {QByteArray("b.jpg"), QByteArray("A.jpg"), QByteArray("\xce\xb1.jpg"), QByteArray("c.txt")})
        folder.make(name, "x");
    folder.makeFolder("sub.jpg");
    const QByteArray& f = folder.path();
    EXPECT_EQ(picturesNamedBy(f + "/*.jpg"),
              (std::vector<QByteArray>{f + "/A.jpg", f + "/b.jpg", f + "/\xce\xb1.jpg"}));
    EXPECT_EQ(picturesNamedBy(f + "/?.jpg"),
              (std::vector<QByteArray>{f + "/A.jpg", f + "/b.jpg", f + "/\xce\xb1.jpg"}));
    EXPECT_EQ(picturesNamedBy(f + "/none*.png"), std::vector<QByteArray>{f + "/none*.png"});
    EXPECT_EQ(picturesNamedBy(f + "/s*/a.jpg"), std::vector<QByteArray>{f + "/s*/a.jpg"});
    EXPECT_EQ(picturesNamedBy(f + "/b.jpg"), std::vector<QByteArray>{f + "/b.jpg"});
}

} // namespace
} // namespace qm
