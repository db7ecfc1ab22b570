/*
 * Tests WindowsSystemInfo's registry accessor, its version queries and WindowsThreadPriority. The
 * registry tests read values that reg.exe writes under a key of HKEY_LOCAL_MACHINE named after
 * this process. The fixture's SetUp writes four values of different types, and TearDown deletes
 * the key, so each test starts from the same values. run starts a program without a shell and
 * waits for it.
 */
#include "platform/windows/WindowsSystemInfo.h"
#include "platform/windows/WindowsThreadPriority.h"

#include <QString>

#include <gtest/gtest.h>
#include <windows.h>

#include <thread>

namespace qm {
namespace {

// Runs a command line (no shell) and waits for it; its exit code, or -1 when it could not start.
int run(const QString& commandLine)
{
    // CreateProcessW may write into its command-line buffer, so it gets a writable copy rather
    // than a constant string.
    std::wstring line = commandLine.toStdWString();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CREATE_NO_WINDOW keeps the console tool from opening a window.
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                        &process))
        return -1;
    // The wait has no limit, so a tool that hangs also hangs the test.
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    // Both handles that CreateProcessW returns are closed, or they would stay open for the life of
    // the test process.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return int(code);
}

// Values written by the system's own registry tool into a key of this test process, read back
// through the program's accessor.
class WindowsRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        add(QStringLiteral("Text"), QStringLiteral("REG_SZ"),
            QStringLiteral("Service Pack 3 \u0395\u03bb\u03bb\u03ac\u03b4\u03b1"));
        add(QStringLiteral("Expandable"), QStringLiteral("REG_EXPAND_SZ"), QStringLiteral("%SystemRoot%\\x"));
        add(QStringLiteral("Number"), QStringLiteral("REG_DWORD"), QStringLiteral("400"));
        // reg.exe takes REG_BINARY data as hex digits and stores the bytes.
        add(QStringLiteral("Binary"), QStringLiteral("REG_BINARY"), QStringLiteral("0102ff"));
    }
    // /f deletes without asking; the exit code is ignored, so a key that was never made does not
    // fail the test.
    void TearDown() override { run(QStringLiteral("reg.exe delete \"HKLM\\%1\" /f").arg(key)); }
    void add(const QString& name, const QString& type, const QString& data)
    {
        // An ASSERT inside add only leaves add, so SetUp goes on to the next value after a
        // failure.
        ASSERT_EQ(run(QStringLiteral("reg.exe add \"HKLM\\%1\" /v %2 /t %3 /d \"%4\" /f").arg(key, name, type, data)),
                  0)
            << name.toStdString();
    }

    // The process id in the name keeps concurrent test runs from sharing a key. As a member it is
    // set before SetUp runs.
    const QString key = QStringLiteral("Software\\QuillmereTest\\%1").arg(GetCurrentProcessId());
    WindowsSystemInfo system;
};

TEST_F(WindowsRegistryTest, ReadsTextAndNumbersOfAKeyOpenedForReading)
{
    const std::unique_ptr<RegistryAccessor> registry = system.localMachineRegistry();
    ASSERT_TRUE(registry->openKey(key));
    EXPECT_TRUE(registry->valueExists(QStringLiteral("Text")));
    EXPECT_TRUE(registry->valueExists(QStringLiteral("Binary")));
    EXPECT_FALSE(registry->valueExists(QStringLiteral("Missing")));
    EXPECT_EQ(registry->readString(QStringLiteral("Text")),
              QStringLiteral("Service Pack 3 \u0395\u03bb\u03bb\u03ac\u03b4\u03b1"));
    // Taken as stored, not expanded.
    EXPECT_EQ(registry->readString(QStringLiteral("Expandable")), QStringLiteral("%SystemRoot%\\x"));
    EXPECT_EQ(registry->readString(QStringLiteral("Missing")), QString());
    EXPECT_EQ(registry->readNumber(QStringLiteral("Number")), 400u);
    // readNumber gives no value for text or binary data, where readString throws instead, as the
    // next test shows.
    EXPECT_EQ(registry->readNumber(QStringLiteral("Text")), std::nullopt);
    EXPECT_EQ(registry->readNumber(QStringLiteral("Binary")), std::nullopt);
    registry->closeKey();
    // After closeKey no value is found, even one that exists.
    EXPECT_FALSE(registry->valueExists(QStringLiteral("Text")));
}

TEST_F(WindowsRegistryTest, AValueThatIsNoTextReadAsTextRaisesTheError)
{
    const std::unique_ptr<RegistryAccessor> registry = system.localMachineRegistry();
    ASSERT_TRUE(registry->openKey(key));
    for (const QString& name : {QStringLiteral("Binary"), QStringLiteral("Number")}) {
        try {
            registry->readString(name);
            ADD_FAILURE() << "read " << name.toStdString() << " as text";
        } catch (const RegistryError& error) {
            // The message names the value that was read with the wrong type.
            EXPECT_EQ(QString::fromStdString(error.what()), QStringLiteral("Invalid data type for '%1'").arg(name));
        }
    }
}

TEST_F(WindowsRegistryTest, AMissingKeyIsNotCreated)
{
    const std::unique_ptr<RegistryAccessor> registry = system.localMachineRegistry();
    const QString missing = key + QStringLiteral("\\Missing");
    EXPECT_FALSE(registry->openKey(missing));
    EXPECT_FALSE(registry->valueExists(QStringLiteral("Text")));
    HKEY opened = nullptr;
    // Opening the key directly still fails, so the failed openKey did not create it.
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, missing.toStdWString().c_str(), 0, KEY_READ, &opened),
              ERROR_FILE_NOT_FOUND);
    // A key opened before is closed by the failed open, not left in use.
    ASSERT_TRUE(registry->openKey(key));
    EXPECT_FALSE(registry->openKey(missing));
    // The key opened just before is no longer in use after the failed open.
    EXPECT_FALSE(registry->valueExists(QStringLiteral("Text")));
}

TEST(WindowsSystemInfoTest, TheVersionQueriesTellTheNtFamilyAndAgree)
{
    WindowsSystemInfo system;
    const BasicVersion basic = system.basicVersion();
    EXPECT_EQ(basic.platformId, 2u);
    EXPECT_GE(basic.major, 6u);
    // extendedVersion may give no value; here it must give one, and it must agree with
    // basicVersion on the minor version.
    const std::optional<ExtendedVersion> extended = system.extendedVersion();
    ASSERT_TRUE(extended.has_value());
    EXPECT_EQ(extended->minor, basic.minor);
    EXPECT_GE(extended->productType, 1);
    EXPECT_LE(extended->productType, 3);
}

TEST(WindowsThreadPriorityTest, LowersOnlyTheCallingThread)
{
    // It starts at the error value, so the check fails if the worker never stores its priority.
    int lowered = THREAD_PRIORITY_ERROR_RETURN;
    std::thread worker([&] {
        WindowsThreadPriority().lowerCurrentThread();
        lowered = GetThreadPriority(GetCurrentThread());
    });
    worker.join();
    EXPECT_EQ(lowered, THREAD_PRIORITY_BELOW_NORMAL);
    // The main thread keeps its normal priority, so the change applied only to the worker.
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_NORMAL);
}

} // namespace
} // namespace qm
