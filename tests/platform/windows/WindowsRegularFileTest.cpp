/*
 * Tests RegularFile, fileExists and ShortPath against real files in a fixture folder. The checks
 * cover positioned reads shared by several threads, which paths it refuses to open and with what
 * FileReadError, and reading a file that was replaced while open. They also check how its stamp
 * turns a FILETIME into seconds and nanoseconds since 1970. openingError turns a constructor that
 * throws into the error's kind, plus its code when asked.
 */
#include "WindowsFolder.h"
#include "platform/FileSystem.h"
#include "platform/RegularFile.h"
#include "platform/windows/WidePath.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cerrno>
#include <thread>
#include <vector>

namespace qm {
namespace {

// Constructs a RegularFile only to see whether it throws. If it opens instead, the test fails and
// ReadFailed is returned, a kind that no caller expects, so the comparison fails too.
FileReadError::Kind openingError(const QByteArray& path, int* code = nullptr)
{
    try {
        RegularFile file(path);
    } catch (const FileReadError& error) {
        if (code)
            *code = error.code();
        return error.kind();
    }
    ADD_FAILURE() << "opened " << path.constData();
    return FileReadError::Kind::ReadFailed;
}

TEST(WindowsRegularFileTest, ReadsAtAnyOffsetFromSeveralThreadsAtOnce)
{
    fixtures::WindowsFolder folder;
    // The byte at i is char(i*7 + i/251). The i/251 term shifts the pattern every 251 bytes, so a
    // read from a wrong offset almost surely returns different bytes.
    QByteArray bytes(300000, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 + i / 251);
    const RegularFile file(folder.make("big.jpg", bytes));
    EXPECT_EQ(file.size(), bytes.size());
    EXPECT_EQ(file.readAll(bytes.size()), bytes);
    char tail[10];
    // readAt returns how many bytes it read: asking for 10 bytes 4 before the end gives 4.
    EXPECT_EQ(file.readAt(bytes.size() - 4, tail, 10), 4); // short at the end of the file
    EXPECT_EQ(QByteArray(tail, 4), bytes.right(4));
    // Starting past the end gives 0 bytes rather than an error.
    EXPECT_EQ(file.readAt(bytes.size() + 5, tail, 10), 0);
    std::vector<std::thread> readers;
    // Each thread counts only into its own slot, so the threads never write to the same counter.
    std::vector<int> wrong(8, 0);
    for (int t = 0; t < 8; ++t)
        readers.emplace_back([&, t] {
            char part[977];
            // A piece is only read while it ends inside the file, so every read should return all
            // 977 bytes.
            for (qint64 offset = t * 131; offset + 977 <= bytes.size(); offset += 8 * 977)
                if (file.readAt(offset, part, 977) != 977 || QByteArray(part, 977) != bytes.mid(offset, 977))
                    ++wrong[t];
        });
    for (std::thread& reader : readers)
        reader.join();
    // Comparing the whole vector shows which thread saw wrong bytes.
    EXPECT_EQ(wrong, std::vector<int>(8, 0));
}

TEST(WindowsRegularFileTest, RefusesWhatIsNoPlainFileOfAFolder)
{
    fixtures::WindowsFolder folder;
    folder.make("photo.jpg", "main");
    // "photo.jpg:thumb" names an alternate data stream of photo.jpg, not a separate file.
    folder.make("photo.jpg:thumb", "a stream");
    // Folders, a named stream of a file and device names all count as not regular. A missing file
    // and an empty path cannot be opened.
    struct Case {
        QByteArray path;
        FileReadError::Kind kind;
    } cases[] = {
        {folder.path(), FileReadError::Kind::NotRegular},
        {folder.makeFolder("album.jpg"), FileReadError::Kind::NotRegular},
        {folder.path() + "/photo.jpg:thumb", FileReadError::Kind::NotRegular},
        {"NUL", FileReadError::Kind::NotRegular},
        {"CON", FileReadError::Kind::NotRegular},
        {"//./NUL", FileReadError::Kind::NotRegular},
        {folder.path() + "/gone.jpg", FileReadError::Kind::CannotOpen},
        {QByteArray(), FileReadError::Kind::CannotOpen},
    };
    for (const Case& c : cases)
        EXPECT_EQ(openingError(c.path), c.kind) << c.path.constData();
    int code = 0;
    // A missing parent folder also reports ENOENT, the code in errno's terms.
    openingError(folder.path() + "/gone/gone.jpg", &code);
    EXPECT_EQ(code, ENOENT);
}

TEST(WindowsRegularFileTest, AnOpenFileCanBeReplacedAndKeepsGivingWhatWasOpened)
{
    fixtures::WindowsFolder folder;
    const QByteArray path = folder.make("photo.jpg", "the old picture");
    // The old file stays open through the whole replacement below.
    const RegularFile old(path);
    // Another program saving the picture anew: the old file moves aside and goes, the new one moves
    // in over its name. (Moving in over a file that is open at all fails on Wine, as it did on
    // Windows before its POSIX renames, whatever the open allows; moving aside and deleting need
    // only what the open shares.)
    const QByteArray fresh = folder.make("photo.jpg.new", "the new picture, longer");
    ASSERT_TRUE(MoveFileExW(widePath(path).c_str(), widePath(path + ".old").c_str(), 0)) << GetLastError();
    ASSERT_TRUE(MoveFileExW(widePath(fresh).c_str(), widePath(path).c_str(), MOVEFILE_REPLACE_EXISTING))
        << GetLastError();
    ASSERT_TRUE(DeleteFileW(widePath(path + ".old").c_str())) << GetLastError();
    // The open object still reads the bytes it opened, though its name now leads to another file.
    EXPECT_EQ(old.readAll(100), QByteArray("the old picture"));
    const RegularFile now(path);
    EXPECT_EQ(now.readAll(100), QByteArray("the new picture, longer"));
    // The stamps tell the two files apart by inode while showing they are on the same device.
    EXPECT_NE(now.stamp().inode, old.stamp().inode);
    EXPECT_EQ(now.stamp().device, old.stamp().device);
}

TEST(WindowsRegularFileTest, TheStampTellsTheModificationTimeSince1970)
{
    fixtures::WindowsFolder folder;
    const QByteArray path = folder.make("photo.jpg", "x");
    // 2001-09-09 01:46:40.1234567 UTC: 1e9 seconds after 1970, in 100 ns steps from 1601.
    const quint64 steps = 116444736000000000ull + 1000000000ull * 10000000ull + 1234567;
    // FILETIME splits the 64-bit count into its low and high 32-bit halves.
    const FILETIME written{DWORD(steps), DWORD(steps >> 32)};
    // Opened only to set attributes; SetFileTime needs no more access than FILE_WRITE_ATTRIBUTES.
    const HANDLE handle =
        CreateFileW(widePath(path).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(SetFileTime(handle, nullptr, nullptr, &written));
    CloseHandle(handle);
    const FileStamp stamp = RegularFile(path).stamp();
    // Taking off the 1601-to-1970 offset leaves 1e9 seconds plus 1234567 steps, less than one
    // second, so the seconds come out exactly 1000000000.
    EXPECT_EQ(stamp.modifiedSeconds, 1000000000);
    // Within the file system's own resolution (Wine keeps what the Linux file system keeps).
    EXPECT_NEAR(double(stamp.modifiedNanoseconds), 123456700.0, 1000.0);
    EXPECT_EQ(stamp.size, 1);
}

TEST(WindowsFileSystemTest, FileExistsForFilesOnly)
{
    fixtures::WindowsFolder folder;
    const QByteArray file = folder.make("photo.jpg", "x");
    EXPECT_TRUE(fileExists(file));
    EXPECT_FALSE(fileExists(folder.path()));
    EXPECT_FALSE(fileExists(folder.path() + "/missing.jpg"));
    // A named stream of a file and the NUL device are not reported as files.
    EXPECT_FALSE(fileExists(file + ":thumb"));
    EXPECT_FALSE(fileExists("NUL"));
    EXPECT_FALSE(fileExists(QByteArray()));
}

TEST(WindowsFileSystemTest, TheShortPathNamesTheSameFileAndAMissingOneHasNone)
{
    fixtures::WindowsFolder folder;
    folder.makeFolder("A folder with a long name");
    const QByteArray path =
        folder.make("A folder with a long name/\xce\x91\xce\xb8\xce\xae\xce\xbd\xce\xb1 at night.jpeg", "picture");
    const QByteArray shortPath = ShortPath(path);
    ASSERT_FALSE(shortPath.isEmpty());
    // The short form comes back without the //?/ prefix that long paths may need.
    EXPECT_FALSE(shortPath.startsWith("//?/")) << shortPath.constData();
    // Equal stamps show that the short path names the very same file.
    EXPECT_EQ(RegularFile(shortPath).stamp(), RegularFile(path).stamp()) << shortPath.constData();
    EXPECT_EQ(ShortPath(folder.path() + "/missing.jpg"), QByteArray());
    EXPECT_EQ(ShortPath(QByteArray()), QByteArray());
}

} // namespace
} // namespace qm
