/*
 * Checks WholeFile on Windows by the names a folder holds and the bytes a target reads back. While
 * a WholeFile is open, its folder shows one extra name. commit(nullptr) puts the written bytes at
 * the target. A stop flag that is already set, or destruction without a commit, leaves the target
 * as it was and removes the extra name. A folder, a device, an empty name or a path into a missing
 * folder makes the constructor throw a FileWriteError that carries a kind and a message.
 */
#include "WindowsFiles.h"
#include "WindowsFolder.h"
#include "platform/WholeFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace qm {
namespace {

using namespace windowstest;

// Whatever the name's script and however long the path: a commit puts the new file in place, a
// stop before the swap or no commit at all leaves the target as it was, and never a temporary file.
TEST(WindowsWholeFileTest, TheTargetChangesOnlyWithACommitAndNothingElseIsLeftInItsFolder)
{
    const fixtures::WindowsFolder root;
    enum class End { Committed, StoppedBeforeTheSwap, NeverCommitted };
    // Every combination runs: the fixture folder and a long folder inside it, each script name, a
    // new or a replaced target, and the three endings, which makes 12 runs per name.
    for (const QByteArray& folder : {root.path(), longFolderIn(root.path())})
        for (const ScriptName& name : scriptNames())
            for (const bool replaces : {false, true})
                for (const End end : {End::Committed, End::StoppedBeforeTheSwap, End::NeverCommitted}) {
                    // Paths over 260 bytes, the classic Windows path limit, are labelled long, so
                    // a failure shows which folder it came from.
                    SCOPED_TRACE(std::string(name.script) + (folder.size() > 260 ? ", long path" : "") +
                                 (replaces ? ", replacing" : ", new") + ", end " + std::to_string(int(end)));
                    const QByteArray target = folder + '/' + name.name;
                    // Each run starts with no target, because a committed run leaves the file
                    // behind and the next new-file run for the same name would otherwise replace
                    // it.
                    ASSERT_TRUE(removeFile(target));
                    if (replaces) {
                        ASSERT_TRUE(writeFile(target, "old contents"));
                    }
                    // These are the names present before the WholeFile opens. At the end the
                    // folder must hold them again, plus the target's own name only after a
                    // committed new file.
                    const std::vector<QByteArray> before = namesIn(folder);
                    {
                        // The inner block ends the WholeFile's life before the target is read, so
                        // the NeverCommitted run checks what destruction alone leaves.
                        WholeFile file(target);
                        file.write("new ", 4);
                        file.write("contents", 8);
                        EXPECT_EQ(namesIn(folder).size(), before.size() + 1); // the temporary file
                        if (end == End::Committed) {
                            EXPECT_TRUE(file.commit(nullptr));
                        } else if (end == End::StoppedBeforeTheSwap) {
                            // A flag that is already set makes commit give up before the swap and
                            // return false.
                            const std::atomic<bool> stop{true};
                            EXPECT_FALSE(file.commit(&stop));
                        }
                    }
                    // An empty optional means there is no file at the target, which is what a new,
                    // uncommitted file must leave.
                    const std::optional<QByteArray> now = readFile(target);
                    if (end == End::Committed) {
                        EXPECT_EQ(now, QByteArray("new contents"));
                    } else if (replaces) {
                        EXPECT_EQ(now, QByteArray("old contents"));
                    } else {
                        EXPECT_FALSE(now);
                    }
                    std::vector<QByteArray> expected = before;
                    // The list is sorted again after the push so it matches the sorted order that
                    // namesIn's result is compared in.
                    if (end == End::Committed && !replaces) {
                        expected.push_back(name.name);
                        std::sort(expected.begin(), expected.end());
                    }
                    EXPECT_EQ(namesIn(folder), expected);
                }
}

// A folder, a device or a folder that is not there: refused before anything is written.
TEST(WindowsWholeFileTest, TargetsThatAreNoFileOrLieInNoFolderAreRefusedWithTheirReason)
{
    const fixtures::WindowsFolder root;
    ASSERT_TRUE(makeFolder(root.path() + "/Φάκελος"));
    // A non-empty reason must equal the message exactly, as strerror gives it for EISDIR or
    // ENOENT.
    const struct {
        const char* what;
        QByteArray target;
        FileWriteError::Kind kind;
        std::string reason; // "" for any
    } cases[] = {
        {"a folder", root.path() + "/Φάκελος", FileWriteError::Kind::Target, std::strerror(EISDIR)},
        {"a folder named with a slash at its end", root.path() + "/Φάκελος/", FileWriteError::Kind::Target,
         std::strerror(EISDIR)},
        {"a device", "NUL", FileWriteError::Kind::NotRegular, ""},
        {"a folder that is not there", root.path() + "/missing/album.pdf", FileWriteError::Kind::Folder, ""},
        {"no name", "", FileWriteError::Kind::Target, std::strerror(ENOENT)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            // Construction alone must throw; reaching the next line means the target was accepted.
            WholeFile file(c.target);
            ADD_FAILURE() << "not refused";
        } catch (const FileWriteError& error) {
            EXPECT_EQ(error.kind(), c.kind);
            if (!c.reason.empty()) {
                EXPECT_EQ(error.what(), c.reason);
            }
            // Every kind except NotRegular must carry some message; a device refusal is not held
            // to one.
            if (c.kind != FileWriteError::Kind::NotRegular) {
                EXPECT_STRNE(error.what(), "");
            }
        }
        // After each case the root holds only the made folder, and that folder is empty, so a
        // refusal writes nothing, not even a temporary file.
        EXPECT_EQ(namesIn(root.path()), std::vector<QByteArray>{"Φάκελος"});
        EXPECT_TRUE(namesIn(root.path() + "/Φάκελος").empty());
    }
}

// Ctrl-Break reaches the writing process through the console it shares with the test: the
// temporary file goes and the target stays as it was.
TEST(WindowsWholeFileTest, ABreakWhileTheFileIsWrittenLeavesTheOldTargetAndNoTemporaryFile)
{
    const fixtures::WindowsFolder root;
    const QByteArray target = root.path() + "/相册.pdf";
    ASSERT_TRUE(writeFile(target, "old contents"));
    HelperProcess writer({"hold", target});
    ASSERT_TRUE(writer.started());
    // The helper's line "writing" tells that it has the file open. The folder then holds two
    // names: the target and the file being written.
    ASSERT_EQ(writer.readLine(), "writing");
    ASSERT_EQ(namesIn(root.path()).size(), 2u);
    // GenerateConsoleCtrlEvent takes the process group id and returns zero when the event cannot
    // be sent; in that case the test is skipped with the error code.
    if (!GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, writer.id()))
        GTEST_SKIP() << "no console delivers control events here (error " << GetLastError()
                     << "); Wine 8 delivers none at all";
    // Waits up to 30 seconds; an empty result fails the test instead of letting it hang.
    const std::optional<DWORD> status = writer.wait(30000);
    ASSERT_TRUE(status);
    // STATUS_CONTROL_C_EXIT is the exit code Windows gives a process ended by a console control
    // event it did not handle itself.
    EXPECT_EQ(*status, DWORD(STATUS_CONTROL_C_EXIT));
    EXPECT_EQ(namesIn(root.path()), std::vector<QByteArray>{"相册.pdf"});
    EXPECT_EQ(readFile(target), QByteArray("old contents"));
}

} // namespace
} // namespace qm
