#include "platform/PrivateFolder.h"

#include "platform/windows/FileInformation.h"
#include "platform/windows/WidePath.h"

namespace qm {

struct PrivateFolder::State {
    // Every folder from the base down, held open without delete sharing: none of them can be
    // renamed, removed or swapped for a link while the folder is in use.
    std::vector<WindowsHandle> folders;
    std::wstring path; // the last of them, in the long-path form
};

namespace {

constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The folder at path, made when missing, opened as itself: a reparse point (a link or a junction)
// shows on the handle opened, so nothing is looked up apart from its use.
WindowsHandle openOwnFolder(const std::wstring& path)
{
    if (!CreateDirectoryW(path.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        return {};
    WindowsHandle folder(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                     nullptr));
    const std::optional<BY_HANDLE_FILE_INFORMATION> information = informationOf(folder.get());
    if (!information || !(information->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
        (information->dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return {};
    return folder;
}

// A file of the folder opened as itself; invalid unless it is a regular file and no reparse point.
WindowsHandle openRegular(const std::wstring& path, DWORD access, DWORD share, DWORD flags = 0)
{
    WindowsHandle file(CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_OPEN_REPARSE_POINT | flags, nullptr));
    const std::optional<BY_HANDLE_FILE_INFORMATION> information = informationOf(file.get());
    if (!information || !isRegular(file.get(), *information) ||
        (information->dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return {};
    return file;
}

bool writeAll(HANDLE file, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        if (!WriteFile(file, bytes.constData() + done, DWORD(bytes.size() - done), &written, nullptr) || written == 0)
            return false;
        done += written;
    }
    return true;
}

} // namespace

PrivateFolder::PrivateFolder(const QByteArray& base, const std::vector<QByteArray>& own)
{
    std::wstring path = widePath(base);
    if (path.rfind(L"\\\\?\\", 0) != 0)
        return; // not an absolute path
    auto state = std::make_unique<State>();
    for (std::size_t i = 0; i <= own.size(); ++i) {
        if (i > 0)
            path += L'\\' + wideText(own[i - 1]);
        WindowsHandle folder = openOwnFolder(path);
        if (!folder.isValid())
            return;
        state->folders.push_back(std::move(folder));
    }
    m_path = finalPathOf(state->folders.back().get(), path);
    if (m_path.isEmpty())
        return;
    state->path = path;
    m_state = std::move(state);
}

PrivateFolder::~PrivateFolder() = default;

std::optional<QByteArray> PrivateFolder::read(const QByteArray& name, qint64 maxBytes) const
{
    if (!m_state)
        return std::nullopt;
    // Delete sharing lets another program's write replace the entry while it is read.
    const WindowsHandle file = openRegular(m_state->path + L'\\' + wideText(name), GENERIC_READ,
                                           FILE_SHARE_READ | FILE_SHARE_DELETE, FILE_FLAG_SEQUENTIAL_SCAN);
    LARGE_INTEGER size{};
    if (!file.isValid() || !GetFileSizeEx(file.get(), &size) || size.QuadPart > maxBytes)
        return std::nullopt;
    QByteArray bytes(static_cast<qsizetype>(size.QuadPart), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        DWORD got = 0;
        if (!ReadFile(file.get(), bytes.data() + done, DWORD(bytes.size() - done), &got, nullptr) || got == 0)
            return std::nullopt;
        done += got;
    }
    return bytes;
}

void PrivateFolder::markUsed(const QByteArray& name) const
{
    if (!m_state)
        return;
    const WindowsHandle file = openRegular(m_state->path + L'\\' + wideText(name), FILE_WRITE_ATTRIBUTES, ShareAll);
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    if (file.isValid())
        SetFileTime(file.get(), nullptr, &now, &now);
}

bool PrivateFolder::write(const QByteArray& name, const QByteArray& bytes) const
{
    if (!m_state)
        return false;
    std::wstring temporary;
    WindowsHandle file;
    for (int attempt = 0; attempt < 4 && !file.isValid(); ++attempt) {
        temporary = m_state->path + L'\\' + wideText(temporaryName());
        file = WindowsHandle(
            CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.isValid() && GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
    if (!file.isValid())
        return false;
    const bool written = writeAll(file.get(), bytes);
    file.reset();
    if (!written ||
        !MoveFileExW(temporary.c_str(), (m_state->path + L'\\' + wideText(name)).c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileW(temporary.c_str());
        return false;
    }
    return true;
}

std::optional<std::vector<PrivateFolder::File>> PrivateFolder::files(const std::function<bool()>& stop) const
{
    if (!m_state)
        return std::vector<File>{};
    WIN32_FIND_DATAW item{};
    const HANDLE find = FindFirstFileExW((m_state->path + L"\\*").c_str(), FindExInfoBasic, &item,
                                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE)
        return std::vector<File>{};
    std::vector<File> found;
    bool stopped = false;
    constexpr DWORD NotAFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
    do {
        if (stop()) {
            stopped = true;
            break;
        }
        // The listing tells each entry's own attributes, never those of what a link names.
        if ((item.dwFileAttributes & NotAFile) == 0)
            found.push_back(File{utf8Text(item.cFileName),
                                 qint64((quint64(item.nFileSizeHigh) << 32) | item.nFileSizeLow),
                                 timeSince1970(item.ftLastWriteTime)});
    } while (FindNextFileW(find, &item));
    FindClose(find);
    if (stopped)
        return std::nullopt;
    return found;
}

bool PrivateFolder::remove(const QByteArray& name) const
{
    if (!m_state)
        return false;
    // Removed through the handle that was judged a regular file, so what goes is what was looked at.
    const WindowsHandle file =
        openRegular(m_state->path + L'\\' + wideText(name), DELETE | FILE_READ_ATTRIBUTES, ShareAll);
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    return file.isValid() &&
           SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition, sizeof disposition);
}

} // namespace qm
