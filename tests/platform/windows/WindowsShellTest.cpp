/*
 * Tests Windows command-line quoting, how WindowsShell builds the viewer's command line, and how
 * it turns addresses into shell targets. It also covers its delayed failure callback,
 * WindowsFolderPicker's flags and starting path, and reading a system library's export table.
 * Command lines are split back with CommandLineToArgvW, so quoting is judged by how a started
 * program would read its arguments.
 */
#include "platform/windows/WindowsShell.h"
#include "platform/windows/CommandLine.h"
#include "platform/windows/WindowsFolderPicker.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>
#include <windows.h>

#include <shellapi.h>

#include <vector>

namespace qm {
namespace {

// The arguments a started program reads from its command line.
std::vector<std::wstring> parsed(const std::wstring& commandLine)
{
    int count = 0;
    // CommandLineToArgvW returns one allocated block that is copied into the vector and then freed
    // with LocalFree.
    wchar_t** arguments = CommandLineToArgvW(commandLine.c_str(), &count);
    std::vector<std::wstring> result(arguments, arguments + count);
    LocalFree(arguments);
    return result;
}

TEST(WindowsCommandLineTest, EveryArgumentComesBackWhole)
{
    // Each argument is one that naive quoting breaks: empty, with spaces, a trailing backslash,
    // embedded quotes, a backslash before a quote, a tab, or the shell's special characters.
    const std::vector<std::wstring> arguments = {
        L"plain",
        L"",
        L"C:\\Pictures\\two words.jpg",
        L"C:\\Pictures\\",
        L"a \"quoted\" word",
        L"backslash before quote\\\"",
        L"\\\\server\\share\\tab\there",
        L"\u0391\u03b8\u03ae\u03bd\u03b1 & | > %PATH% ^",
    };
    std::wstring line = L"program.exe";
    for (const std::wstring& argument : arguments)
        line += L' ' + quotedArgument(argument);
    std::vector<std::wstring> expected = {L"program.exe"};
    expected.insert(expected.end(), arguments.begin(), arguments.end());
    // The program name is left unquoted and must still come back as the first argument.
    EXPECT_EQ(parsed(line), expected);
}

TEST(WindowsShellTest, TheViewerGetsThePictureAsItsOneArgument)
{
    // Slashes become backslashes, and the quotes in the folder name survive, giving exactly two
    // arguments.
    const std::wstring line = WindowsShell::viewerCommandLine("C:/Program Files/Quillmere/quillmere-viewer.exe",
                                                              "C:/Pictures/a \"b\" c/\xce\x91.jpg");
    EXPECT_EQ(parsed(line), (std::vector<std::wstring>{L"C:\\Program Files\\Quillmere\\quillmere-viewer.exe",
                                                       L"C:\\Pictures\\a \"b\" c\\\u0391.jpg"}));
}

TEST(WindowsShellTest, AFileAddressOpensThePathItNames)
{
    struct Case {
        QByteArray address;
        std::wstring target;
    } cases[] = {
        {"file://C%3A/Users/Ann/My%20Photos.pdf", L"C:\\Users\\Ann\\My Photos.pdf"},
        {"file:///C:/Users/Ann/a.pdf", L"C:\\Users\\Ann\\a.pdf"},
        {"file://localhost/C:/a.pdf", L"C:\\a.pdf"},
        {"file:////server/share/a.pdf", L"\\\\server\\share\\a.pdf"},
        {"file://server/share/a.pdf", L"\\\\server\\share\\a.pdf"},
        {"FILE://D%3A/%CE%91.pdf", L"D:\\\u0391.pdf"},
        {"https://example.org/help/index.html", L"https://example.org/help/index.html"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowsShell::shellTarget(c.address), c.target) << c.address.constData();
}

TEST(WindowsShellTest, NothingOpenedIsToldLaterUnlessTheOwnerIsGone)
{
    // The viewer does not exist and the document is missing, so the open fails and the callback is
    // due.
    WindowsShell shell("C:/nowhere/quillmere-viewer.exe");
    const QByteArray missing = "file:///C:/no/such/folder/document.pdf";
    int told = 0;
    QWidget owner;
    shell.openDocument(&owner, missing, [&] { ++told; });
    // The callback is posted rather than run inside openDocument, so it only runs once events are
    // processed.
    EXPECT_EQ(told, 0); // not from within the call
    QCoreApplication::processEvents();
    EXPECT_EQ(told, 1);

    auto* gone = new QWidget;
    shell.openDocument(gone, missing, [&] { ++told; });
    // Deleting the owner before events are processed means its callback never runs, so the count
    // stays at 1.
    delete gone;
    QCoreApplication::processEvents();
    EXPECT_EQ(told, 1);
}

TEST(WindowsFolderPickerTest, BrowsesFileSystemFoldersWithANewFolderButtonOnlyWhenAsked)
{
    // The two values differ only by 0x0200, which is set when no new-folder button is asked for.
    EXPECT_EQ(WindowsFolderPicker::browseFlags(false), 0x0241u);
    EXPECT_EQ(WindowsFolderPicker::browseFlags(true), 0x0041u);
}

TEST(WindowsFolderPickerTest, StartsAtTheFolderInTheSystemsForm)
{
    EXPECT_EQ(WindowsFolderPicker::browserPath(QStringLiteral("C:/Users/Ann/\u0391")), L"C:\\Users\\Ann\\\u0391");
    // A bare drive gets a trailing backslash, and an empty path stays empty.
    EXPECT_EQ(WindowsFolderPicker::browserPath(QStringLiteral("E:")), L"E:\\");
    EXPECT_EQ(WindowsFolderPicker::browserPath(QStringLiteral("//server/share")), L"\\\\server\\share");
    EXPECT_EQ(WindowsFolderPicker::browserPath(QString()), L"");
}

// Preview goes to the program's own viewer where the system's lacks its entry point, which only
// its export table tells before rundll32 is started.
TEST(WindowsShellTest, ASystemLibrarysExportsAreReadWithoutLoadingIt)
{
    // Only the named system library's export table is checked; a missing function or a missing
    // library both give false.
    EXPECT_TRUE(WindowsShell::systemLibraryExports(L"kernel32.dll", "GetProcAddress"));
    EXPECT_TRUE(WindowsShell::systemLibraryExports(L"shell32.dll", "ShellExecuteW"));
    EXPECT_FALSE(WindowsShell::systemLibraryExports(L"kernel32.dll", "NoSuchFunction"));
    EXPECT_FALSE(WindowsShell::systemLibraryExports(L"no-such-library.dll", "GetProcAddress"));
}

} // namespace
} // namespace qm
