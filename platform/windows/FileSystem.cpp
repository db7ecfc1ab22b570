#include "platform/FileSystem.h"

#include "platform/windows/FileKind.h"
#include "platform/windows/WidePath.h"

namespace qm {

bool fileExists(const QByteArray& path)
{
    if (path.isEmpty())
        return false;
    const std::wstring wide = widePath(path);
    if (namesDeviceOrStream(wide))
        return false;
    // Opened, not just looked up: the entry of a link says nothing about what it leads to.
    const HANDLE handle = openShared(wide, FILE_READ_ATTRIBUTES);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    const bool file = GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &info) &&
                      !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    CloseHandle(handle);
    return file;
}

QByteArray ShortPath(const QByteArray& path)
{
    if (path.isEmpty())
        return {};
    const std::wstring wide = widePath(path);
    // Asked twice: first for the length, which counts the closing zero, then for the text.
    const DWORD needed = GetShortPathNameW(wide.c_str(), nullptr, 0);
    if (needed == 0)
        return {};
    std::wstring shortPath(needed, L'\0');
    const DWORD length = GetShortPathNameW(wide.c_str(), shortPath.data(), needed);
    if (length == 0 || length >= needed)
        return {};
    shortPath.resize(length);
    return programPath(shortPath);
}

} // namespace qm
