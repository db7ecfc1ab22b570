#include "platform/windows/FileInformation.h"

#include "platform/windows/WidePath.h"

namespace qm {

WindowsHandle openToQuery(const std::wstring& path, bool followLinks)
{
    if (path.empty())
        return {};
    // Backup semantics opens folders as well as files.
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    return WindowsHandle(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                     flags, nullptr));
}

std::optional<BY_HANDLE_FILE_INFORMATION> informationOf(HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION information{};
    if (handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(handle, &information))
        return std::nullopt;
    return information;
}

bool isRegular(HANDLE handle, const BY_HANDLE_FILE_INFORMATION& information)
{
    constexpr DWORD NotAFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
    return (information.dwFileAttributes & NotAFile) == 0 && GetFileType(handle) == FILE_TYPE_DISK;
}

FileStamp fileStampOf(const BY_HANDLE_FILE_INFORMATION& information)
{
    const struct timespec modified = timeSince1970(information.ftLastWriteTime);
    return FileStamp{information.dwVolumeSerialNumber,
                     (quint64(information.nFileIndexHigh) << 32) | information.nFileIndexLow,
                     qint64((quint64(information.nFileSizeHigh) << 32) | information.nFileSizeLow),
                     qint64(modified.tv_sec), qint64(modified.tv_nsec)};
}

struct timespec timeSince1970(const FILETIME& time)
{
    constexpr qint64 StepsPerSecond = 10'000'000;
    constexpr qint64 StepsFrom1601To1970 = 116'444'736'000'000'000;
    const qint64 steps = qint64((quint64(time.dwHighDateTime) << 32) | time.dwLowDateTime) - StepsFrom1601To1970;
    qint64 seconds = steps / StepsPerSecond;
    qint64 rest = steps % StepsPerSecond;
    if (rest < 0) { // before 1970: the seconds round down, the nanoseconds stay positive
        rest += StepsPerSecond;
        --seconds;
    }
    struct timespec result {};
    result.tv_sec = static_cast<time_t>(seconds);
    result.tv_nsec = static_cast<long>(rest * 100);
    return result;
}

QByteArray finalPathOf(HANDLE handle)
{
    constexpr DWORD Form = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
    const DWORD needed = GetFinalPathNameByHandleW(handle, nullptr, 0, Form);
    if (needed == 0)
        return {};
    std::wstring path(needed, L'\0');
    const DWORD length = GetFinalPathNameByHandleW(handle, path.data(), needed, Form);
    if (length == 0 || length >= needed)
        return {};
    path.resize(length);
    return programPath(path);
}

std::wstring absoluteWidePath(const QByteArray& path)
{
    const std::wstring wide = widePath(path);
    if (wide.empty() || wide.rfind(L"\\\\?\\", 0) == 0 || wide.rfind(L"\\\\.\\", 0) == 0)
        return wide;
    const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0)
        return wide;
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed)
        return wide;
    full.resize(length);
    // A device name ("NUL", "CON") comes back as "\\.\NUL" and stays a device.
    return widePath(programPath(full));
}

std::wstring folderOf(const std::wstring& path)
{
    const std::size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash);
}

std::string systemErrorText(DWORD code)
{
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QByteArray utf8 = length > 0 ? utf8Text(text, int(length)) : QByteArray();
    LocalFree(text);
    utf8 = utf8.trimmed();
    if (utf8.endsWith('.'))
        utf8.chop(1);
    if (utf8.isEmpty())
        utf8 = "Windows error " + QByteArray::number(quint64(code));
    return utf8.toStdString();
}

} // namespace qm
