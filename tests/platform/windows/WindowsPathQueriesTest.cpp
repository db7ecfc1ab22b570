#include "WindowsFiles.h"
#include "WindowsFolder.h"
#include "platform/PathQueries.h"
#include "platform/PathText.h"
#include "platform/windows/WidePath.h"

#include <QDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace qm {
namespace {

using namespace windowstest;

// Whatever the script and however long the path: a path names its file or folder, made absolute
// and with "." and ".." resolved, and what is not there is nothing.
TEST(WindowsPathQueriesTest, PathsNameTheirFileOrFolderInEveryScriptAndBeyond260Characters)
{
    const fixtures::WindowsFolder root;
    for (const QByteArray& folder : {root.path(), longFolderIn(root.path())})
        for (const ScriptName& name : scriptNames()) {
            SCOPED_TRACE(std::string(name.script) + (folder.size() > 260 ? ", long path" : ""));
            const QByteArray canonicalFolder = canonicalPath(folder);
            ASSERT_FALSE(canonicalFolder.isEmpty());
            const QByteArray file = folder + '/' + name.name;
            const QByteArray subfolder = folder + "/folder " + name.name;
            ASSERT_TRUE(writeFile(file, "twelve bytes"));
            ASSERT_TRUE(makeFolder(subfolder));
            EXPECT_EQ(canonicalPath(subfolder + "/./../" + name.name), canonicalFolder + '/' + name.name);
            EXPECT_TRUE(isRegularFile(file));
            EXPECT_FALSE(isFolder(file));
            EXPECT_TRUE(isFolder(subfolder));
            EXPECT_FALSE(isRegularFile(subfolder));
            const std::optional<FileStamp> stamp = regularFileStamp(file);
            ASSERT_TRUE(stamp);
            EXPECT_EQ(stamp->size, 12);
            EXPECT_FALSE(regularFileStamp(subfolder));
            const QByteArray missing = folder + "/missing " + name.name;
            EXPECT_EQ(canonicalPath(missing), QByteArray());
            EXPECT_FALSE(isRegularFile(missing) || isFolder(missing) || regularFileStamp(missing));
        }
}

TEST(WindowsPathQueriesTest, ARelativePathIsTakenFromTheCurrentFolderAndADeviceIsNoFile)
{
    const fixtures::WindowsFolder root;
    ASSERT_TRUE(writeFile(root.path() + "/Ελληνικά.jpg", "picture"));
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromUtf8(root.path())));
    EXPECT_EQ(canonicalPath("Ελληνικά.jpg"), canonicalPath(root.path()) + "/Ελληνικά.jpg");
    EXPECT_TRUE(isRegularFile("Ελληνικά.jpg"));
    EXPECT_FALSE(isRegularFile("NUL"));
    EXPECT_FALSE(regularFileStamp("NUL"));
    QDir::setCurrent(previous);
}

// The stamp is what tells one version of a file from another: the volume and the file index say
// which file, the last write time says when it changed, in seconds and nanoseconds since 1970.
TEST(WindowsPathQueriesTest, AStampTellsWhichFileItIsAndWhenItWasLastWritten)
{
    const fixtures::WindowsFolder root;
    const QByteArray file = root.path() + "/עברית.jpg";
    ASSERT_TRUE(writeFile(file, "picture"));
    const auto fileTime = [](qint64 steps) {
        const quint64 since1601 = quint64(steps + 116'444'736'000'000'000);
        return FILETIME{DWORD(since1601 & 0xFFFFFFFF), DWORD(since1601 >> 32)};
    };
    const struct {
        const char* when;
        qint64 stepsSince1970; // 100 ns each
        qint64 seconds, nanoseconds;
    } times[] = {
        {"1970", 0, 0, 0},
        {"2001, with a fraction", 10'000'000'000'000'000 + 1'234'567, 1'000'000'000, 123'456'700},
        {"a tenth of a second before 1970", -1'000'000, -1, 900'000'000},
        {"1950", -6'311'520'000'000'000, -631'152'000, 0},
    };
    for (const auto& t : times) {
        SCOPED_TRACE(t.when);
        ASSERT_TRUE(setLastWriteTime(file, fileTime(t.stepsSince1970)));
        const std::optional<FileStamp> stamp = regularFileStamp(file);
        ASSERT_TRUE(stamp);
        EXPECT_EQ(stamp->modifiedSeconds, t.seconds);
        EXPECT_EQ(stamp->modifiedNanoseconds, t.nanoseconds);
    }
    // A second name of the file is the same file; a copy is another.
    const QByteArray link = root.path() + "/中文.jpg";
    const QByteArray copy = root.path() + "/📷.jpg";
    ASSERT_TRUE(CreateHardLinkW(widePath(link).c_str(), widePath(file).c_str(), nullptr));
    ASSERT_TRUE(writeFile(copy, "picture"));
    ASSERT_TRUE(setLastWriteTime(copy, fileTime(0)));
    const FileStamp original = *regularFileStamp(file);
    EXPECT_EQ(regularFileStamp(link), original);
    const FileStamp other = *regularFileStamp(copy);
    EXPECT_EQ(other.device, original.device);
    EXPECT_NE(other.inode, original.inode);
}

TEST(WindowsPathQueriesTest, TwoPathsAreOneFileWhenTheyNameTheSameFileHoweverSpelt)
{
    const fixtures::WindowsFolder root;
    ASSERT_TRUE(makeFolder(root.path() + "/Φάκελος"));
    const QByteArray file = root.path() + "/Φάκελος/Photo.jpg";
    ASSERT_TRUE(writeFile(file, "picture"));
    ASSERT_TRUE(writeFile(root.path() + "/Photo.jpg", "picture"));
    const QByteArray link = root.path() + "/second name.jpg";
    ASSERT_TRUE(CreateHardLinkW(widePath(link).c_str(), widePath(file).c_str(), nullptr));
    const struct {
        QByteArray other;
        bool same;
    } cases[] = {
        {file, true},
        {root.path() + "/φάκελος/PHOTO.JPG", true}, // letter case is no difference on Windows
        {root.path() + "/Φάκελος/../Φάκελος/Photo.jpg", true},
        {link, true},
        {root.path() + "/Photo.jpg", false},
        {root.path() + "/Φάκελος", false},
        {root.path() + "/missing.jpg", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.other.constData());
        EXPECT_EQ(sameFile(file, c.other), c.same);
        EXPECT_EQ(sameFile(c.other, file), c.same);
    }
}

// A picture replaced while it is being copied (the copy's handle lets others rename and delete
// the file meanwhile, so the old file is renamed away and the new one takes its name): its path
// names another file now, with a stamp of its own, so nothing built from the old file is taken
// for the new one.
TEST(WindowsPathQueriesTest, AFileReplacedWhileItIsReadIsAnotherFileWithAnotherStamp)
{
    const fixtures::WindowsFolder root;
    const QByteArray picture = root.path() + "/相册.jpg";
    const QByteArray replacement = root.path() + "/new.jpg";
    ASSERT_TRUE(writeFile(picture, "the old picture"));
    ASSERT_TRUE(writeFile(replacement, "the new picture"));
    const std::optional<FileStamp> before = regularFileStamp(picture);
    ASSERT_TRUE(before);
    const HANDLE reading =
        CreateFileW(widePath(picture).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reading, INVALID_HANDLE_VALUE);
    char first[4] = {};
    DWORD got = 0;
    ASSERT_TRUE(ReadFile(reading, first, 4, &got, nullptr));
    ASSERT_TRUE(MoveFileExW(widePath(picture).c_str(), widePath(root.path() + "/old.jpg").c_str(), 0))
        << GetLastError();
    ASSERT_TRUE(MoveFileExW(widePath(replacement).c_str(), widePath(picture).c_str(), 0)) << GetLastError();
    const std::optional<FileStamp> after = regularFileStamp(picture);
    ASSERT_TRUE(after);
    EXPECT_NE(after->inode, before->inode);
    EXPECT_EQ(readFile(picture), QByteArray("the new picture"));
    // The copy goes on reading the file it opened.
    char rest[16] = {};
    ASSERT_TRUE(ReadFile(reading, rest, sizeof rest - 1, &got, nullptr));
    EXPECT_EQ(QByteArray(first, 4) + QByteArray(rest, int(got)), QByteArray("the old picture"));
    CloseHandle(reading);
}

// quillmere-pdf never writes the PDF over a picture or its list through a standard output that is
// that very file.
TEST(WindowsPathQueriesTest, StandardOutputIsTheFileItWasOpenedTo)
{
    const fixtures::WindowsFolder root;
    const QByteArray picture = root.make("相册.jpg", "picture");
    const QByteArray other = root.make("other.jpg", "picture");
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const HANDLE output = CreateFileW(widePath(picture).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      &inherited, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(output, INVALID_HANDLE_VALUE);
    for (const auto& [path, is] :
         {std::pair{picture, true}, std::pair{other, false}, std::pair{root.path() + "/missing.jpg", false}}) {
        SCOPED_TRACE(path.constData());
        HelperProcess toFile({"output-is", path}, output);
        EXPECT_EQ(toFile.wait(30000), DWORD(is ? 0 : 1));
    }
    CloseHandle(output);
    HelperProcess toPipe({"output-is", picture});
    EXPECT_EQ(toPipe.wait(30000), DWORD(1));
    EXPECT_EQ(readFile(picture), QByteArray("picture"));
}

TEST(WindowsPathQueriesTest, AFileAddressGivesItsPathInTheProgramsForm)
{
    const struct {
        QUrl url;
        QByteArray path;
    } cases[] = {
        {QUrl::fromLocalFile(QString::fromUtf8("C:/Bilder/Ελληνικά/相册 📷.jpg")), "C:/Bilder/Ελληνικά/相册 📷.jpg"},
        {QUrl(QStringLiteral("file:///D:/a%20b/%D7%A2%D7%91%D7%A8%D7%99%D7%AA.jpg")), "D:/a b/עברית.jpg"},
        {QUrl(QStringLiteral("file://server/share/photo.jpg")), "//server/share/photo.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.toString().toStdString());
        EXPECT_EQ(localFilePath(c.url), c.path);
    }
}

// The list takes a picture once: names that differ only in letter case are one file here.
TEST(WindowsPathQueriesTest, PathsThatDifferOnlyInLetterCaseAreOnePath)
{
    struct Case {
        QByteArray a, b;
        bool same;
    };
    const Case cases[] = {
        {"C:/Photos/a.jpg", "C:/Photos/a.jpg", true},
        {"C:/Photos/A.JPG", "c:/photos/a.jpg", true},
        {"C:/\xc3\x84rger/\xce\xa3.jpg", "C:/\xc3\xa4rger/\xcf\x83.jpg", true}, // \u00c4/\u00e4, \u03a3/\u03c3
        {"C:/Photos/a.jpg", "C:/Photos/b.jpg", false},
        {"C:/Photos/a.jpg", "C:/Photos/a.jpg ", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(samePathText(c.a, c.b), c.same) << c.a.constData() << " / " << c.b.constData();
}

} // namespace
} // namespace qm
