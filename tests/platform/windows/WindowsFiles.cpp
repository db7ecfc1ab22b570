/*
 * Test helpers that create and inspect files, folders, junctions and helper processes through the
 * wide Windows calls. Each takes a path in the program's form (UTF-8, '/' between names) and
 * converts it with widePath for every call. Each file operation opens its own handle in a
 * WindowsHandle, which closes it when the function returns. HelperProcess starts the helper
 * program that sits beside the running test. Its standard output goes to a pipe the object owns,
 * or to a handle the caller passes in. readLine reads from that pipe, wait reports the exit
 * status, and the destructor ends the process if it still runs.
 */
#include "WindowsFiles.h"

#include "platform/windows/WidePath.h"
#include "platform/windows/WindowsHandle.h"

#include <algorithm>
#include <cstring>

namespace qm::windowstest {

const std::vector<ScriptName>& scriptNames()
{
    // Built on the first call as a function-local static and returned by reference, so every
    // caller shares one vector.
    static const std::vector<ScriptName> names{
        {"Latin", "Album 2024.pdf"},  {"Greek", "Ελληνικά.pdf"},    {"Hebrew", "עברית.pdf"},
        {"Chinese", "相册 照片.pdf"}, {"an emoji", "📷 Urlaub.pdf"},
    };
    return names;
}

QByteArray longFolderIn(const QByteArray& folder)
{
    QByteArray path = folder;
    // Each segment adds 40 bytes while i is below 10, and the loop runs until the path is over 300
    // bytes. A 60-byte folder reaches 300 after six segments, which is not yet over 300, so it
    // stops at 340 after seven. makeFolder accepts a folder that already exists, so a second call
    // on the same folder walks the same chain.
    for (int i = 0; path.size() <= 300; ++i) {
        path += "/a folder name of forty characters, no." + QByteArray::number(i);
        makeFolder(path);
    }
    return path;
}

bool makeFolder(const QByteArray& path)
{
    // GetLastError is only read when CreateDirectoryW failed, because of the short-circuit.
    return CreateDirectoryW(widePath(path).c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

bool writeFile(const QByteArray& path, const QByteArray& bytes)
{
    // CREATE_ALWAYS creates the file or truncates it. A share mode of 0 keeps others out while it
    // is written.
    const WindowsHandle file(
        CreateFileW(widePath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    // A write that stores fewer bytes than asked counts as failure.
    return file.isValid() && WriteFile(file.get(), bytes.constData(), DWORD(bytes.size()), &written, nullptr) &&
           written == DWORD(bytes.size());
}

bool removeFile(const QByteArray& path)
{
    return DeleteFileW(widePath(path).c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND;
}

std::optional<QByteArray> readFile(const QByteArray& path)
{
    // The sharing flags let the read succeed while other handles hold the file open for writing or
    // deleting.
    const WindowsHandle file(CreateFileW(widePath(path).c_str(), GENERIC_READ,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.isValid())
        return std::nullopt;
    QByteArray bytes;
    char block[4096];
    DWORD got = 0;
    // Reads 4096-byte blocks until ReadFile fails or reports zero bytes, which is how it signals
    // the end of the file.
    while (ReadFile(file.get(), block, sizeof block, &got, nullptr) && got > 0)
        bytes.append(block, qsizetype(got));
    return bytes;
}

std::vector<QByteArray> namesIn(const QByteArray& folder)
{
    std::vector<QByteArray> names;
    WIN32_FIND_DATAW item{};
    // The "\*" pattern matches every entry. A missing folder, or a path that is no folder, gives
    // an empty list.
    const HANDLE find = FindFirstFileW((widePath(folder) + L"\\*").c_str(), &item);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        const QByteArray name = utf8Text(item.cFileName);
        if (name != "." && name != "..")
            names.push_back(name);
    } while (FindNextFileW(find, &item));
    FindClose(find);
    // QByteArray compares bytes, so the order is UTF-8 byte order: "B" sorts before "a".
    std::sort(names.begin(), names.end());
    return names;
}

bool setLastWriteTime(const QByteArray& path, const FILETIME& time)
{
    // Write-attributes access is enough for SetFileTime. FILE_FLAG_BACKUP_SEMANTICS lets folders
    // be opened as well.
    const WindowsHandle file(CreateFileW(widePath(path).c_str(), FILE_WRITE_ATTRIBUTES,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                         FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    // Passing null for the creation and access times leaves them as they are.
    return file.isValid() && SetFileTime(file.get(), nullptr, nullptr, &time);
}

bool makeJunction(const QByteArray& link, const QByteArray& target)
{
    // The link starts as an ordinary empty folder, and the reparse point is then set on it. A name
    // that already exists fails here.
    if (!CreateDirectoryW(widePath(link).c_str(), nullptr))
        return false;
    // The mount point's reparse data: the target in the NT form, then as it is shown.
    const std::wstring shown = widePath(target).substr(4); // without "\\?\"
    const std::wstring substitute = L"\\??\\" + shown;
    const WORD substituteBytes = WORD(substitute.size() * sizeof(wchar_t));
    const WORD shownBytes = WORD(shown.size() * sizeof(wchar_t));
    std::vector<char> data(8 + 8 + substituteBytes + 2 + shownBytes + 2, '\0');
    const auto put = [&data](std::size_t at, WORD value) { std::memcpy(data.data() + at, &value, sizeof value); };
    const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
    std::memcpy(data.data(), &tag, sizeof tag);
    // The data length counts everything after the 8-byte header: 36 in the 44-byte example.
    put(4, WORD(data.size() - 8));
    put(8, 0);
    put(10, substituteBytes);
    // Offsets count from the start of the name buffer at byte 16. The shown name begins after the
    // substitute name and its terminator.
    put(12, WORD(substituteBytes + 2));
    put(14, shownBytes);
    std::memcpy(data.data() + 16, substitute.data(), substituteBytes);
    std::memcpy(data.data() + 16 + substituteBytes + 2, shown.data(), shownBytes);
    DWORD returned = 0;
    bool made = false;
    {
        const WindowsHandle folder(CreateFileW(widePath(link).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                               FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        made = folder.isValid() && DeviceIoControl(folder.get(), FSCTL_SET_REPARSE_POINT, data.data(),
                                                   DWORD(data.size()), nullptr, 0, &returned, nullptr);
    }
    const DWORD attributes = GetFileAttributesW(widePath(link).c_str());
    // Success needs the reparse attribute as well as the call's result. A system that reports
    // success but makes no reparse point therefore gives false, and the folder is removed.
    made = made && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    if (!made)
        RemoveDirectoryW(widePath(link).c_str());
    return made;
}

HelperProcess::HelperProcess(const std::vector<QByteArray>& arguments, HANDLE output)
{
    wchar_t self[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring program(self, length);
    // The helper's path is the running program's folder, up to and including the last backslash,
    // plus the helper's file name.
    program = program.substr(0, program.find_last_of(L'\\') + 1) + L"platform_windows_helper.exe";
    // Every argument quoted; the tests' arguments hold no quote and end in no backslash.
    std::wstring line = L"\"" + program + L"\"";
    for (const QByteArray& argument : arguments)
        line += L" \"" + wideText(argument) + L"\"";
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE write = output;
    if (!output) {
        // The object keeps the read end in m_output and passes the write end to the child. If the
        // pipe cannot be made, the constructor returns with no process, so started() is false.
        if (!CreatePipe(&m_output, &write, &inherited, 0))
            return;
        // The read end is not inherited, so only the test holds it.
        SetHandleInformation(m_output, HANDLE_FLAG_INHERIT, 0);
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = write;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    // bInheritHandles is TRUE so the inheritable write end, or the caller's output handle, reaches
    // the child. The new process group gives the child a console group of its own.
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_NEW_PROCESS_GROUP, nullptr,
                        nullptr, &startup, &m_process))
        m_process = PROCESS_INFORMATION{};
    // With the parent's copy of the write end closed, the child holds the only one. Its exit then
    // ends the pipe, and readLine returns. A handle passed in by the caller is left open for the
    // caller to close.
    if (!output)
        CloseHandle(write);
}

HelperProcess::~HelperProcess()
{
    if (m_process.hProcess) {
        // A zero timeout only polls. A process that still runs is terminated with status 1, and
        // then it is given up to 10 s to end.
        if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(m_process.hProcess, 1);
        WaitForSingleObject(m_process.hProcess, 10000);
        CloseHandle(m_process.hProcess);
        CloseHandle(m_process.hThread);
    }
    if (m_output)
        CloseHandle(m_output);
}

QByteArray HelperProcess::readLine()
{
    QByteArray line;
    char c = 0;
    DWORD got = 0;
    // Reads one byte at a time, so nothing past the line end is taken from the pipe. It stops at
    // '\n', at the end of the pipe, or when a read fails.
    while (ReadFile(m_output, &c, 1, &got, nullptr) && got == 1 && c != '\n')
        line += c;
    // Drops the '\r' of a "\r\n" line end.
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

std::optional<DWORD> HelperProcess::wait(DWORD milliseconds)
{
    DWORD status = 0;
    // Gives no value on timeout, on a failed wait, or when the exit code cannot be read.
    if (WaitForSingleObject(m_process.hProcess, milliseconds) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(m_process.hProcess, &status))
        return std::nullopt;
    return status;
}

} // namespace qm::windowstest
