/*
 * Answers questions about a file through a handle opened only to read its attributes. It reads the
 * system's information for that handle to decide whether it is a disk file, whether two handles
 * reach one file, and to build a FileStamp of volume, index, size and last write time. finalPathOf
 * asks the system for the resolved path; when that fails, it rebuilds the path from the file's
 * name on its volume and the drive of the path it was opened by. absoluteWidePath, folderOf and
 * systemErrorText turn paths and error codes into the forms the rest of the Windows layer uses.
 */
#include "platform/windows/FileInformation.h"

#include "platform/windows/WidePath.h"

#include <cstring>
#include <vector>

namespace qm {

WindowsHandle openToQuery(const std::wstring& path, bool followLinks)
{
    // An empty path gives a default-made WindowsHandle without calling CreateFileW.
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
    // The invalid handle is checked first, so the system is never asked about it; a failed call
    // also gives nullopt.
    if (handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(handle, &information))
        return std::nullopt;
    return information;
}

bool isRegular(HANDLE handle, const BY_HANDLE_FILE_INFORMATION& information)
{
    constexpr DWORD NotAFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE;
    // Both tests are needed: the attributes rule out folders and devices, and GetFileType rules
    // out pipes and character devices such as a console.
    return (information.dwFileAttributes & NotAFile) == 0 && GetFileType(handle) == FILE_TYPE_DISK;
}

bool sameFile(HANDLE a, HANDLE b)
{
    const std::optional<BY_HANDLE_FILE_INFORMATION> first = informationOf(a);
    const std::optional<BY_HANDLE_FILE_INFORMATION> second = informationOf(b);
    // With full information on both handles, one file means an equal volume serial and both halves
    // of the index equal; otherwise the 128-bit identifier from FileIdInfo is compared.
    if (first && second)
        return first->dwVolumeSerialNumber == second->dwVolumeSerialNumber &&
               first->nFileIndexHigh == second->nFileIndexHigh && first->nFileIndexLow == second->nFileIndexLow;
    // Wine tells nothing but the file's identifier of a handle made from one of its Unix files (a
    // standard stream a Unix shell redirected), and gives it volume 0: an unknown volume there.
    FILE_ID_INFO x{}, y{};
    if (!GetFileInformationByHandleEx(a, FileIdInfo, &x, sizeof x) ||
        !GetFileInformationByHandleEx(b, FileIdInfo, &y, sizeof y))
        return false;
    // A zero serial on either side counts as a match, so a Wine handle is compared by its
    // identifier alone.
    const bool sameVolume =
        x.VolumeSerialNumber == y.VolumeSerialNumber || x.VolumeSerialNumber == 0 || y.VolumeSerialNumber == 0;
    return sameVolume && std::memcmp(&x.FileId, &y.FileId, sizeof x.FileId) == 0;
}

FileStamp fileStampOf(const BY_HANDLE_FILE_INFORMATION& information)
{
    const struct timespec modified = timeSince1970(information.ftLastWriteTime);
    // The two index halves join into one 64-bit inode, e.g. high 1 and low 2 give 0x100000002; the
    // two size halves join the same way.
    return FileStamp{information.dwVolumeSerialNumber,
                     (quint64(information.nFileIndexHigh) << 32) | information.nFileIndexLow,
                     qint64((quint64(information.nFileSizeHigh) << 32) | information.nFileSizeLow),
                     qint64(modified.tv_sec), qint64(modified.tv_nsec)};
}

struct timespec timeSince1970(const FILETIME& time)
{
    constexpr qint64 StepsPerSecond = 10'000'000;
    // 134774 days from 1601 to 1970, times 86400 seconds, times 10^7 steps per second.
    constexpr qint64 StepsFrom1601To1970 = 116'444'736'000'000'000;
    const qint64 steps = qint64((quint64(time.dwHighDateTime) << 32) | time.dwLowDateTime) - StepsFrom1601To1970;
    qint64 seconds = steps / StepsPerSecond;
    qint64 rest = steps % StepsPerSecond;
    // E.g. 15,000,000 steps before 1970 give seconds -1 and rest -5,000,000, which become -2 and
    // 5,000,000: 1.5 s before 1970 as -2 s plus 0.5 s.
    if (rest < 0) { // before 1970: the seconds round down, the nanoseconds stay positive
        rest += StepsPerSecond;
        --seconds;
    }
    struct timespec result {};
    result.tv_sec = static_cast<time_t>(seconds);
    // Each step is 100 ns.
    result.tv_nsec = static_cast<long>(rest * 100);
    return result;
}

namespace {

// The file's path from its volume's root, with the drive of the path it was opened by when that
// is the file's volume.
QByteArray pathOnDriveOf(HANDLE handle, const std::wstring& openedAs)
{
    // Only the long-path drive form counts, as in "\\?\C:\a": index 5 holds the colon, the first
    // seven characters "\\?\C:\" are the root whose volume is asked about, and the first six are
    // the drive put before the name.
    const bool drive = openedAs.size() >= 7 && openedAs.rfind(L"\\\\?\\", 0) == 0 && openedAs[5] == L':';
    DWORD rootSerial = 0;
    const std::optional<BY_HANDLE_FILE_INFORMATION> information = informationOf(handle);
    // The drive's serial must equal the file's volume, else the drive letter would name another
    // volume; in every failing case "" is returned.
    if (!drive || !information ||
        !GetVolumeInformationW(openedAs.substr(0, 7).c_str(), nullptr, 0, &rootSerial, nullptr, nullptr, nullptr, 0) ||
        rootSerial != information->dwVolumeSerialNumber)
        return {};
    // Room for a name of 65536 wide characters after the structure's fixed part. FileNameLength
    // counts bytes, so "\a\b" is 8 bytes, 4 characters, and gives "\\?\C:\a\b".
    std::vector<char> buffer(sizeof(FILE_NAME_INFO) + 65536 * sizeof(wchar_t));
    auto* name = reinterpret_cast<FILE_NAME_INFO*>(buffer.data());
    if (!GetFileInformationByHandleEx(handle, FileNameInfo, name, DWORD(buffer.size())))
        return {};
    return programPath(openedAs.substr(0, 6) + std::wstring(name->FileName, name->FileNameLength / sizeof(wchar_t)));
}

} // namespace

QByteArray finalPathOf(HANDLE handle, const std::wstring& openedAs)
{
    constexpr DWORD Form = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
    // The first call, with no buffer, returns the length including the closing zero; the second
    // returns it without, so length < needed marks success. A path that grew between the calls
    // fails that test and falls back.
    const DWORD needed = GetFinalPathNameByHandleW(handle, nullptr, 0, Form);
    std::wstring path(needed, L'\0');
    const DWORD length = needed > 0 ? GetFinalPathNameByHandleW(handle, path.data(), needed, Form) : 0;
    if (length > 0 && length < needed) {
        path.resize(length);
        return programPath(path);
    }
    // Wine answers only for paths of up to 260 characters.
    return pathOnDriveOf(handle, openedAs);
}

std::wstring absoluteWidePath(const QByteArray& path)
{
    const std::wstring wide = widePath(path);
    // Empty, long-path and device-namespace paths are returned unchanged.
    if (wide.empty() || wide.rfind(L"\\\\?\\", 0) == 0 || wide.rfind(L"\\\\.\\", 0) == 0)
        return wide;
    // The same two-call pattern: a failure at any step returns the path as it came, relative if it
    // was.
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
    // A path without a backslash gives "."; "\\?\C:\" gives "\\?\C:".
    const std::size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash);
}

std::string systemErrorText(DWORD code)
{
    wchar_t* text = nullptr;
    // The system allocates the text itself, hence the cast of the pointer's address and the
    // LocalFree once it is copied; language 0 lets the system choose.
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QByteArray utf8 = length > 0 ? utf8Text(text, int(length)) : QByteArray();
    LocalFree(text);
    // System texts end with a line break and often a full stop: "Access is denied.\r\n" becomes
    // "Access is denied".
    utf8 = utf8.trimmed();
    if (utf8.endsWith('.'))
        utf8.chop(1);
    // A code the system has no text for gives "Windows error " followed by the code in decimal.
    if (utf8.isEmpty())
        utf8 = "Windows error " + QByteArray::number(quint64(code));
    return utf8.toStdString();
}

} // namespace qm
