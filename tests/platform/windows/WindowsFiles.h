#pragma once
// Files, folders, links and processes made through the wide Windows calls for the tests of the
// Windows file layer, so that what a test sets up or checks never goes through the code it tests.
#include <QByteArray>

#include <optional>
#include <vector>

#include <windows.h>

namespace qm::windowstest {

// File names in several scripts: each test runs through all of them.
struct ScriptName {
    const char* script;
    QByteArray name; // UTF-8
};
const std::vector<ScriptName>& scriptNames();

// A folder below folder whose path is longer than 260 characters, made on first use.
QByteArray longFolderIn(const QByteArray& folder);

bool makeFolder(const QByteArray& path);
bool writeFile(const QByteArray& path, const QByteArray& bytes);
// True when no file is left at path.
bool removeFile(const QByteArray& path);
std::optional<QByteArray> readFile(const QByteArray& path);
// The names in folder, sorted, without "." and "..".
std::vector<QByteArray> namesIn(const QByteArray& folder);
bool setLastWriteTime(const QByteArray& path, const FILETIME& time);

// A junction at link (a folder it makes) to the folder target; false where the system makes none.
bool makeJunction(const QByteArray& link, const QByteArray& target);

// A process of the test's helper (platform_windows_helper.exe beside the test program).
class HelperProcess {
public:
    // Started with the arguments, in a process group of its own, its standard output a pipe, or
    // the inheritable handle output.
    explicit HelperProcess(const std::vector<QByteArray>& arguments, HANDLE output = nullptr);
    // Ends it if it still runs.
    ~HelperProcess();
    HelperProcess(const HelperProcess&) = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;

    bool started() const { return m_process.hProcess != nullptr; }
    DWORD id() const { return m_process.dwProcessId; }
    // Its standard output up to the next line end (without it), or to its end.
    QByteArray readLine();
    // Its exit status, or none when it did not end within the time.
    std::optional<DWORD> wait(DWORD milliseconds);

private:
    PROCESS_INFORMATION m_process{};
    HANDLE m_output = nullptr;
};

} // namespace qm::windowstest
