/*
 * Tests the Windows folder listing and the rules that decide what counts as a file. Each listing
 * test fills a fresh WindowsFolder, calls listFolderFiles, compares the names in the order
 * returned, and opens entries again through RegularFile to check that each name reaches its file.
 * The two WindowsFileKindTest tests use tables. One checks entryKind against attribute and
 * reparse-tag pairs, and the other checks namesDeviceOrStream against paths in their wide form.
 */
#include "WindowsFolder.h"
#include "platform/FolderListing.h"
#include "platform/RegularFile.h"
#include "platform/windows/FileKind.h"
#include "platform/windows/WidePath.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// Keeps the listing's order, so the comparisons check order as well as names.
std::vector<QByteArray> names(const std::vector<FolderEntry>& entries)
{
    std::vector<QByteArray> result;
    for (const FolderEntry& entry : entries)
        result.push_back(entry.name);
    return result;
}

TEST(WindowsFolderListingTest, ListsNamesInAnyScriptAsUtf8InTheOrderLinuxGivesThem)
{
    fixtures::WindowsFolder folder;
    const QByteArray greek = "\xce\x91\xce\xb8\xce\xae\xce\xbd\xce\xb1.jpg";                  // Αθήνα
    const QByteArray hebrew = "\xd7\x99\xd7\xa8\xd7\x95\xd7\xa9\xd7\x9c\xd7\x99\xd7\x9d.jpg"; // ירושלים
    const QByteArray chinese = "\xe5\x8c\x97\xe4\xba\xac.jpg";                                // 北京
    // A four-byte UTF-8 sequence becomes a surrogate pair in UTF-16, which tests the conversion
    // beyond the basic plane.
    const QByteArray emoji = "\xf0\x9f\x8c\x84.jpg"; // a sunrise, outside the basic plane
    // Names that differ in case only are one name here.
    for (const QByteArray& name : {emoji, chinese, QByteArray("b.jpg"), hebrew, QByteArray("A.jpg"), QByteArray("C"),
                                   greek, QByteArray("_under"), QByteArray(".hidden.jpg")})
        folder.make(name, name);
    // Hidden, system and read-only files are files all the same.
    ASSERT_TRUE(SetFileAttributesW(widePath(folder.path() + "/.hidden.jpg").c_str(),
                                   FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY));
    // A folder whose name looks like a picture must not be listed, because only files are entries.
    folder.makeFolder("album.jpg");
    const std::vector<FolderEntry> entries = listFolderFiles(folder.path());
    // The expected order puts names that begin with punctuation first, then Latin names regardless
    // of letter case ("A.jpg", "b.jpg", "C"), then Greek, Hebrew, Chinese and the emoji.
    EXPECT_EQ(names(entries),
              (std::vector<QByteArray>{".hidden.jpg", "_under", "A.jpg", "b.jpg", "C", greek, hebrew, chinese, emoji}));
    // Each name opens the file it came with.
    for (const FolderEntry& entry : entries) {
        // Each file holds its own name, so its size is the name's length in bytes: "b.jpg" gives
        // 5.
        EXPECT_EQ(entry.size, entry.name.size());
        // 100 bytes is more than the longest name, so readAll returns the whole file.
        EXPECT_EQ(RegularFile(folder.path() + '/' + entry.name).readAll(100), entry.name);
    }
}

TEST(WindowsFolderListingTest, ListsAFolderWhosePathIsLongerThanTheOldLimit)
{
    fixtures::WindowsFolder folder;
    QByteArray deep;
    for (int level = 0; level < 4; ++level) {
        // There are four levels of 80 repeated letters ('k' to 'n'). Each level's folder is made
        // before the next, because makeFolder makes no parents. deep is 4*80+3 = 323 bytes before
        // the root path is added.
        deep += (level ? "/" : "") + QByteArray(80, char('k' + level));
        folder.makeFolder(deep);
    }
    const QByteArray picture = folder.make(deep + "/picture.jpg", QByteArray(1234, 'x'));
    // Confirms that the path really is longer than 260 characters before the listing is trusted.
    ASSERT_GT(picture.size(), 330);
    const std::vector<FolderEntry> entries = listFolderFiles(folder.path() + '/' + deep);
    ASSERT_EQ(names(entries), std::vector<QByteArray>{"picture.jpg"});
    EXPECT_EQ(entries[0].size, 1234);
    EXPECT_EQ(RegularFile(picture).size(), 1234);
}

TEST(WindowsFolderListingTest, DeviceNamesAndStreamsAreNeverEntries)
{
    fixtures::WindowsFolder folder;
    // Through the long-path form these are plain files of the folder, not the devices.
    folder.make("NUL.jpg", "not the null device");
    folder.make("con", "nor the console");
    folder.make("photo.jpg", "main");
    // Windows makes a stream of photo.jpg; Wine makes a file with a colon in its name. Neither is
    // a file of the folder.
    folder.make("photo.jpg:thumb", "a stream");
    const std::vector<FolderEntry> entries = listFolderFiles(folder.path());
    // Device names and the stream name are absent, and the remaining names follow the same order
    // as in the first test, where letter case makes no difference.
    EXPECT_EQ(names(entries), (std::vector<QByteArray>{"con", "NUL.jpg", "photo.jpg"}));
    EXPECT_EQ(RegularFile(folder.path() + "/NUL.jpg").readAll(100), QByteArray("not the null device"));
    EXPECT_EQ(RegularFile(folder.path() + "/photo.jpg").readAll(100), QByteArray("main"));
}

TEST(WindowsFolderListingTest, AnythingThatIsNotAListableFolderGivesNothing)
{
    fixtures::WindowsFolder folder;
    const QByteArray file = folder.make("file.jpg", "x");
    // Both a missing path and a path to a file give an empty listing.
    EXPECT_TRUE(listFolderFiles(folder.path() + "/missing").empty());
    EXPECT_TRUE(listFolderFiles(file).empty());
}

TEST(WindowsFolderListingTest, SymbolicLinksCountAsWhatTheyLeadTo)
{
    fixtures::WindowsFolder folder;
    const QByteArray target = folder.make("target.jpg", QByteArray(9, 'x'));
    const QByteArray album = folder.makeFolder("album");
    const auto link = [&](const QByteArray& name, const QByteArray& to, DWORD flags) {
        // Unprivileged creation needs developer mode; without it no link is made.
        return CreateSymbolicLinkW(widePath(folder.path() + '/' + name).c_str(), widePath(to).c_str(),
                                   flags | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) != 0;
    };
    link("link.jpg", target, 0);
    const DWORD made = GetFileAttributesW(widePath(folder.path() + "/link.jpg").c_str());
    // A reported success is not taken as proof, so the test checks the reparse attribute and skips
    // when the system made no link.
    if (made == INVALID_FILE_ATTRIBUTES || !(made & FILE_ATTRIBUTE_REPARSE_POINT))
        GTEST_SKIP() << "this system made no symbolic link (Wine reports success and makes none)";
    ASSERT_TRUE(link("dangling.jpg", folder.path() + "/nowhere.jpg", 0));
    ASSERT_TRUE(link("folderlink.jpg", album, SYMBOLIC_LINK_FLAG_DIRECTORY));
    ASSERT_TRUE(link("filelink-to-folder.jpg", album, 0));
    const std::vector<FolderEntry> entries = listFolderFiles(folder.path());
    // Of the links, only the one leading to a file is listed. The dangling link, the folder link
    // and the file link to a folder are all left out.
    EXPECT_EQ(names(entries), (std::vector<QByteArray>{"link.jpg", "target.jpg"}));
    // The link's entry reports its target's size of 9 bytes.
    EXPECT_EQ(entries[0].size, 9);
    // The stamp read through the link equals the target's own, so the link is followed to the same
    // file.
    EXPECT_EQ(RegularFile(folder.path() + "/link.jpg").stamp(), RegularFile(target).stamp());
}

// What the listing and the file opening take for a file, by what the system reports of an entry.
TEST(WindowsFileKindTest, TakesOnlyPlainFilesWhoseDataIsHere)
{
    constexpr DWORD Reparse = FILE_ATTRIBUTE_REPARSE_POINT;
    constexpr DWORD RecallOnDataAccess = 0x00400000;
    struct Case {
        const char* what;
        DWORD attributes;
        DWORD tag;
        EntryKind kind;
    } cases[] = {
        {"a plain file", FILE_ATTRIBUTE_ARCHIVE, 0, EntryKind::PlainFile},
        {"a hidden read-only system file", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM, 0,
         EntryKind::PlainFile},
        {"a folder", FILE_ATTRIBUTE_DIRECTORY, 0, EntryKind::Other},
        {"a device", FILE_ATTRIBUTE_DEVICE, 0, EntryKind::Other},
        {"a symbolic link to a file", Reparse, IO_REPARSE_TAG_SYMLINK, EntryKind::SymbolicLink},
        {"a symbolic link to a folder", Reparse | FILE_ATTRIBUTE_DIRECTORY, IO_REPARSE_TAG_SYMLINK, EntryKind::Other},
        {"a junction", Reparse | FILE_ATTRIBUTE_DIRECTORY, IO_REPARSE_TAG_MOUNT_POINT, EntryKind::Other},
        {"a cloud file kept here", Reparse, 0x9000301A, EntryKind::PlainFile},
        {"a cloud placeholder", Reparse | RecallOnDataAccess, 0x9000001A, EntryKind::Other},
        {"a file moved to remote storage", FILE_ATTRIBUTE_OFFLINE, 0, EntryKind::Other},
        {"a deduplicated file", Reparse, IO_REPARSE_TAG_DEDUP, EntryKind::PlainFile},
        {"a compressed system file", Reparse, IO_REPARSE_TAG_WOF, EntryKind::PlainFile},
        {"a socket", Reparse, IO_REPARSE_TAG_AF_UNIX, EntryKind::Other},
        {"a FIFO of the Linux subsystem", Reparse, 0x80000024, EntryKind::Other},
        {"a link of the Linux subsystem", Reparse, 0xA000001D, EntryKind::Other},
        {"an application alias", Reparse, 0x8000001B, EntryKind::Other},
        {"an unknown reparse point", Reparse, 0x80001234, EntryKind::Other},
    };
    // In the table, a flagged folder, an offline file or a file recalled on data access is never a
    // plain file. A reparse point is a plain file only for the tags the table marks so, and a
    // symbolic link to a file is told apart as its own kind. Each case prints its description when
    // it fails.
    for (const Case& c : cases)
        EXPECT_EQ(entryKind(c.attributes, c.tag), c.kind) << c.what;
}

TEST(WindowsFileKindTest, TellsDevicesAndStreamsByThePathAlone)
{
    struct Case {
        QByteArray path;
        bool refused;
    } cases[] = {
        {"C:/Pictures/a.jpg", false},
        {"C:/Pictures/a.jpg:thumb", true},
        {"C:/Pictures/a.jpg::$DATA", true},
        {"//server/share/a.jpg", false},
        {"//server/share/a.jpg:thumb", true},
        {"C:a.jpg", false},
        {"a.jpg", false},
        {"a.jpg:thumb", true},
        {"//./PhysicalDrive0", true},
        {"//?/GLOBALROOT/Device/Null", true},
        {"\\??\\C:\\a.jpg", true},
        {"//?/C:/a.jpg", false},
        {"NUL", true},
        {"Pictures/com1.jpg", true},
        {"C:LPT3 ", true},
        {"CONOUT$", true},
        {"C:/Pictures/NUL.jpg", false}, // the long form names the file, not the device
        {"CONSOLE.jpg", false},
        {"COM10", false},
    };
    // A colon after a name refuses the path as a stream. Device and NT forms are refused, and a
    // reserved device name in a relative or drive-relative path is refused even with an extension
    // or a trailing space. "C:/Pictures/NUL.jpg", "CONSOLE.jpg" and "COM10" pass.
    for (const Case& c : cases)
        EXPECT_EQ(namesDeviceOrStream(widePath(c.path)), c.refused) << c.path.constData();
}

} // namespace
} // namespace qm
