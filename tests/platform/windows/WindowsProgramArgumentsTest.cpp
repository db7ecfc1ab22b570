#include "WindowsFiles.h"
#include "WindowsFolder.h"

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

// cmd hands "*.jpg" over as typed: the program takes the files it matches, in the listing's order.
TEST(WindowsProgramArgumentsTest, APatternGivesTheFilesItMatchesAndOneMatchingNothingStaysAsTyped)
{
    fixtures::WindowsFolder folder;
    for (const QByteArray& name :
         {QByteArray("b.jpg"), QByteArray("A.jpg"), QByteArray("\xce\xb1.jpg"), QByteArray("c.txt")})
        folder.make(name, "x");
    folder.makeFolder("sub.jpg");
    const QByteArray pattern = folder.path() + "/*.jpg";
    HelperProcess helper({"arguments", pattern, folder.path() + "/none*.png", "plain?"});
    ASSERT_TRUE(helper.started());
    const std::vector<QByteArray> got = argumentsOf(helper);
    const std::vector<QByteArray> expected{"arguments",
                                           folder.path() + "/A.jpg",
                                           folder.path() + "/b.jpg",
                                           folder.path() + "/\xce\xb1.jpg",
                                           folder.path() + "/none*.png",
                                           "plain?"};
    ASSERT_EQ(got.size(), expected.size() + 1);
    EXPECT_EQ(std::vector<QByteArray>(got.begin() + 1, got.end()), expected);
    EXPECT_EQ(helper.wait(30000), DWORD(0));
}

} // namespace
} // namespace qm
