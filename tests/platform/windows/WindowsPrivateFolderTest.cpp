/*
 * Tests PrivateFolder against real folders made by the WindowsFolder fixture: it opens the levels
 * in Own below a base, and it writes, reads, lists, marks and removes entries. It must refuse
 * bases that are relative, missing, or lead through a file or a junction. A second PrivateFolder
 * opened on the same base plays the part of another program using the folder at the same time. The
 * last test points LOCALAPPDATA at other places to check userCacheBase, then puts the original
 * value back.
 */
#include "WindowsFiles.h"
#include "WindowsFolder.h"
#include "platform/PathQueries.h"
#include "platform/PathText.h"
#include "platform/PrivateFolder.h"
#include "platform/UserCacheFolder.h"

#include <gtest/gtest.h>

#include <ctime>

namespace qm {
namespace {

using namespace windowstest;

// The levels made below each base, outermost first, so every expected path ends in
// "/Quillmere/thumbnails".
const std::vector<QByteArray> Own{"Quillmere", "thumbnails"};

// Below a base in any script, and beyond 260 characters: the folders are made, files go in whole
// through a temporary file and come back, and two programs may use the folder at once.
TEST(WindowsPrivateFolderTest, TheFolderIsMadeBelowItsBaseAndHoldsWholeFiles)
{
    const fixtures::WindowsFolder root;
    // Each script name is tried under the fixture's folder itself and again under the long folder
    // that longFolderIn makes inside it.
    for (const QByteArray& parent : {root.path(), longFolderIn(root.path())})
        for (const ScriptName& name : scriptNames()) {
            // The trace names the script and marks the long runs, so a failure shows which of the
            // combinations it came from.
            SCOPED_TRACE(std::string(name.script) + (parent.size() > 260 ? ", long path" : ""));
            const QByteArray base = parent + "/cache " + name.name;
            const PrivateFolder folder(base, Own);
            ASSERT_TRUE(folder.isOpen());
            // The expected path is built on canonicalPath(base), not on base as written.
            EXPECT_EQ(folder.path(), canonicalPath(base) + "/Quillmere/thumbnails");
            const QByteArray entry = "0123456789abcdef0123456789abcdef01234567.thumb";
            ASSERT_TRUE(folder.write(entry, "first"));
            // The second content is 16 bytes against the first's 5, so a read of exactly 16 bytes
            // also shows that the shorter file was wholly replaced.
            ASSERT_TRUE(folder.write(entry, "the second entry"));
            EXPECT_EQ(folder.read(entry, 16), QByteArray("the second entry"));
            // The second argument is an upper limit: a 16-byte entry read with a limit of 15 gives
            // no value at all, not the first 15 bytes.
            EXPECT_FALSE(folder.read(entry, 15)); // larger than asked for
            EXPECT_FALSE(folder.read("missing.thumb", 100));
            // Another program's view of the same folder, while this one holds it.
            const PrivateFolder other(base, Own);
            ASSERT_TRUE(other.isOpen());
            EXPECT_EQ(other.read(entry, 100), QByteArray("the second entry"));
            // Listed while both objects are open, the folder holds only the entry, so neither
            // write left its temporary file behind.
            EXPECT_EQ(namesIn(folder.path()), std::vector<QByteArray>{entry}); // no temporary file left
            // The write time is first set far in the past, so the next check can only pass if
            // markUsed really moved it to about now.
            ASSERT_TRUE(setLastWriteTime(folder.path() + '/' + entry, FILETIME{0, 0x01000000}));
            const time_t before = std::time(nullptr);
            folder.markUsed(entry);
            const std::optional<std::vector<PrivateFolder::File>> files = folder.files([] { return false; });
            ASSERT_TRUE(files);
            ASSERT_EQ(files->size(), 1u);
            EXPECT_EQ(files->front().name, entry);
            EXPECT_EQ(files->front().bytes, 16);
            // Two seconds of slack cover the gap between reading the clock and the moment markUsed
            // stamps the file.
            EXPECT_GE(files->front().modified.tv_sec, before - 2);
            EXPECT_TRUE(other.remove(entry));
            // After the other object has removed the entry, removing it again reports false:
            // remove tells whether it removed something.
            EXPECT_FALSE(folder.remove(entry));
            EXPECT_TRUE(namesIn(folder.path()).empty());
        }
}

TEST(WindowsPrivateFolderTest, OnlyRegularFilesInItAreListedReadOrRemoved)
{
    const fixtures::WindowsFolder root;
    const PrivateFolder folder(root.path(), Own);
    ASSERT_TRUE(folder.isOpen());
    ASSERT_TRUE(makeFolder(folder.path() + "/a folder.thumb"));
    ASSERT_TRUE(writeFile(folder.path() + "/notes.txt", "the user's"));
    int asked = 0;
    // The callback only stops after 100 calls, so with two entries it never stops. The subfolder
    // is left out even though its name ends in .thumb, while notes.txt is listed.
    const std::optional<std::vector<PrivateFolder::File>> files = folder.files([&asked] { return ++asked > 100; });
    ASSERT_TRUE(files);
    ASSERT_EQ(files->size(), 1u);
    EXPECT_EQ(files->front().name, "notes.txt");
    EXPECT_FALSE(folder.read("a folder.thumb", 100));
    EXPECT_FALSE(folder.remove("a folder.thumb"));
    // A callback that stops at once makes files() give no value at all, rather than an empty list.
    EXPECT_FALSE(folder.files([] { return true; })); // stopped before the first
    // Refusing to read or remove the subfolder left both entries in place.
    EXPECT_EQ(namesIn(folder.path()), (std::vector<QByteArray>{"a folder.thumb", "notes.txt"}));
}

TEST(WindowsPrivateFolderTest, AFolderOnTheWayThatIsAFileOrNoAbsolutePathMeansNoFolder)
{
    const fixtures::WindowsFolder root;
    // In the first base a file stands where the Quillmere level should be; in the second only the
    // last level, thumbnails, is a file.
    ASSERT_TRUE(makeFolder(root.path() + "/file on the way"));
    ASSERT_TRUE(writeFile(root.path() + "/file on the way/Quillmere", "a file"));
    ASSERT_TRUE(makeFolder(root.path() + "/file at the end"));
    ASSERT_TRUE(makeFolder(root.path() + "/file at the end/Quillmere"));
    ASSERT_TRUE(writeFile(root.path() + "/file at the end/Quillmere/thumbnails", "a file"));
    // The loop also covers a base that does not exist, a relative path and an empty one.
    for (const QByteArray& base : {root.path() + "/file on the way", root.path() + "/file at the end",
                                   root.path() + "/missing/base", QByteArray("relative/base"), QByteArray()}) {
        SCOPED_TRACE(base.constData());
        const PrivateFolder folder(base, Own);
        EXPECT_FALSE(folder.isOpen());
        // A folder that failed to open reports an empty path, and writes to it fail.
        EXPECT_TRUE(folder.path().isEmpty());
        EXPECT_FALSE(folder.write("entry.thumb", "bytes"));
    }
    // Opening never creates a missing base or its parents, only the levels below an existing base.
    EXPECT_FALSE(isFolder(root.path() + "/missing"));
}

// A junction is a link the system follows for every program: neither one on the way nor one in the
// folder is ever followed, read or removed, and what it leads to stays as it was.
TEST(WindowsPrivateFolderTest, AJunctionOnTheWayOrInTheFolderIsNeverFollowed)
{
    const fixtures::WindowsFolder root;
    const QByteArray elsewhere = root.path() + "/elsewhere";
    ASSERT_TRUE(makeFolder(elsewhere));
    ASSERT_TRUE(makeFolder(elsewhere + "/thumbnails"));
    ASSERT_TRUE(writeFile(elsewhere + "/thumbnails/entry.thumb", "elsewhere's"));
    // The probe junction is made first to find out whether junctions can be made at all. If they
    // can, it is then used as a base itself.
    if (!makeJunction(root.path() + "/probe", elsewhere))
        GTEST_SKIP() << "this system makes no junctions (Wine 8 makes none)";
    ASSERT_TRUE(makeFolder(root.path() + "/base on the way"));
    ASSERT_TRUE(makeJunction(root.path() + "/base on the way/Quillmere", elsewhere));
    for (const QByteArray& base : {root.path() + "/probe", root.path() + "/base on the way"}) {
        SCOPED_TRACE(base.constData());
        // Only the level "thumbnails" is asked for. Following the probe junction would reach
        // elsewhere/thumbnails, which exists, so a refusal there comes from the junction itself.
        const PrivateFolder folder(base, {"thumbnails"});
        EXPECT_FALSE(folder.isOpen());
    }
    const PrivateFolder folder(root.path() + "/own", Own);
    ASSERT_TRUE(folder.isOpen());
    // This junction sits inside the folder under a name shaped like an entry.
    ASSERT_TRUE(makeJunction(folder.path() + "/linked.thumb", elsewhere + "/thumbnails"));
    // The junction is not listed as a file.
    EXPECT_TRUE(folder.files([] { return false; })->empty());
    EXPECT_FALSE(folder.read("linked.thumb", 100));
    EXPECT_FALSE(folder.remove("linked.thumb"));
    // What the junction leads to keeps its content and its single entry after the refused read and
    // remove.
    EXPECT_EQ(readFile(elsewhere + "/thumbnails/entry.thumb"), QByteArray("elsewhere's"));
    EXPECT_EQ(namesIn(elsewhere + "/thumbnails"), std::vector<QByteArray>{"entry.thumb"});
}

// LOCALAPPDATA says where, as XDG_CACHE_HOME does on Linux; without an absolute path there, the
// shell's own local application data folder.
TEST(WindowsPrivateFolderTest, TheUsersCacheLiesWhereLocalAppDataSaysElseInTheShellsFolder)
{
    // The original value is kept with backslashes turned into slashes, the form userCacheBase
    // gives back, and it is restored at the end.
    const QByteArray system = pathBytes(qEnvironmentVariable("LOCALAPPDATA")).replace('\\', '/');
    const fixtures::WindowsFolder elsewhere;
    qputenv("LOCALAPPDATA", elsewhere.path());
    EXPECT_EQ(userCacheBase(), elsewhere.path());
    // A relative value counts as no value, so the result falls back to the shell's folder, which
    // here equals the original LOCALAPPDATA.
    qputenv("LOCALAPPDATA", "relative/folder");
    EXPECT_EQ(userCacheBase(), system);
    qunsetenv("LOCALAPPDATA");
    EXPECT_EQ(userCacheBase(), system);
    EXPECT_TRUE(isFolder(system));
    // Every check above is an EXPECT, which does not end the test, so this restore runs even when
    // a check fails and later tests see the original variable.
    qputenv("LOCALAPPDATA", system);
}

} // namespace
} // namespace qm
