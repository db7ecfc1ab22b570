#include "platform/WholeFile.h"

#include "platform/windows/FileInformation.h"
#include "platform/windows/WidePath.h"

#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace qm {

namespace {

using Kind = FileWriteError::Kind;

[[noreturn]] void fail(Kind kind, DWORD error) { throw FileWriteError(kind, systemErrorText(error)); }
[[noreturn]] void failWithErrno(Kind kind, int error) { throw FileWriteError(kind, std::strerror(error)); }

// The named temporary file being written, for the console's interruption handler, and the lock
// that makes the handler and the last step of a commit exclude each other: the handler either
// removes the file before the swap, or finds it already in place.
std::mutex pendingLock;
std::wstring pendingTemporary;

void rememberTemporary(const std::wstring& path)
{
    std::lock_guard lock(pendingLock);
    pendingTemporary = path;
}

// Runs on a thread of the system's own. The lock is never given back: the process ends as the event
// asks once the handler returns, and no commit may begin in between.
BOOL WINAPI removePendingAndEnd(DWORD)
{
    pendingLock.lock();
    if (!pendingTemporary.empty())
        DeleteFileW(pendingTemporary.c_str());
    return FALSE; // the next handler, the system's own, ends the process
}

bool stopped(const std::atomic<bool>* stop) { return stop && stop->load(std::memory_order_relaxed); }

// A free name for the temporary file in the folder: ".quillmere-" and six letters or digits.
std::wstring temporaryName(const std::wstring& folder)
{
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::wstring name = folder + L"\\.quillmere-";
    for (int i = 0; i < 6; ++i)
        name += wchar_t(Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))]);
    return name + L".part";
}

} // namespace

struct WholeFile::State {
    std::wstring target;
    std::wstring temporary; // "" once it is in place
    WindowsHandle file;
    bool replaces = false;
};

WholeFile::WholeFile(const QByteArray& target) : m_state(std::make_unique<State>())
{
    State& s = *m_state;
    if (target.isEmpty())
        failWithErrno(Kind::Target, ENOENT);
    if (target.endsWith('/') || target.endsWith('\\'))
        failWithErrno(Kind::Target, EISDIR);
    s.target = absoluteWidePath(target);
    // What lies at the target now, links followed.
    const WindowsHandle existing = openToQuery(s.target, true);
    if (existing.isValid()) {
        const std::optional<BY_HANDLE_FILE_INFORMATION> information = informationOf(existing.get());
        if (information && (information->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            failWithErrno(Kind::Target, EISDIR);
        // A device ("NUL", "COM1") tells no file information.
        if (!information || !isRegular(existing.get(), *information))
            throw FileWriteError(Kind::NotRegular, "");
        s.replaces = true;
        // A link is followed: the file it names is the one replaced, in its own folder.
        const DWORD attributes = GetFileAttributesW(s.target.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            const QByteArray resolved = finalPathOf(existing.get(), s.target);
            if (resolved.isEmpty())
                throw FileWriteError(Kind::Target, "the link it would replace leads nowhere");
            s.target = widePath(resolved);
        }
    }
    const std::wstring folder = folderOf(s.target);
    for (int attempt = 0; attempt < 100 && !s.file.isValid(); ++attempt) {
        const std::wstring name = temporaryName(folder);
        // Others may read it and the interruption handler may remove it while it is open.
        s.file = WindowsHandle(CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                           CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        const DWORD error = GetLastError();
        if (s.file.isValid())
            s.temporary = name;
        else if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            fail(Kind::Folder, error);
    }
    if (!s.file.isValid())
        fail(Kind::Folder, ERROR_FILE_EXISTS);
    rememberTemporary(s.temporary);
}

WholeFile::~WholeFile()
{
    m_state->file.reset();
    std::lock_guard lock(pendingLock);
    if (!m_state->temporary.empty())
        DeleteFileW(m_state->temporary.c_str());
    pendingTemporary.clear();
}

void WholeFile::removeTemporaryOnInterrupt() { SetConsoleCtrlHandler(removePendingAndEnd, TRUE); }

void WholeFile::write(const char* data, std::size_t size)
{
    while (size > 0) {
        const DWORD chunk = size > (1u << 30) ? DWORD(1u << 30) : DWORD(size);
        DWORD written = 0;
        if (!WriteFile(m_state->file.get(), data, chunk, &written, nullptr))
            fail(Kind::Target, GetLastError());
        data += written;
        size -= written;
    }
}

bool WholeFile::commit(const std::atomic<bool>* stop)
{
    State& s = *m_state;
    if (!FlushFileBuffers(s.file.get()))
        fail(Kind::Target, GetLastError());
    // The swap takes the file by its name, and a replace needs it closed.
    s.file.reset();
    std::lock_guard lock(pendingLock);
    if (stopped(stop))
        return false;
    // ReplaceFileW keeps what the replaced file had: its attributes, its access control, its
    // creation time. A target that went meanwhile takes the plain move.
    bool inPlace =
        s.replaces && ReplaceFileW(s.target.c_str(), s.temporary.c_str(), nullptr,
                                   REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr, nullptr);
    if (!inPlace && s.replaces && GetLastError() != ERROR_FILE_NOT_FOUND)
        fail(Kind::Target, GetLastError());
    if (!inPlace &&
        !MoveFileExW(s.temporary.c_str(), s.target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        fail(Kind::Target, GetLastError());
    // The file is in place: nothing here fails.
    s.temporary.clear();
    pendingTemporary.clear();
    return true;
}

} // namespace qm
