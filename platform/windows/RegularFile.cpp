#include "platform/RegularFile.h"

#include "platform/windows/FileKind.h"
#include "platform/windows/WidePath.h"

#include <algorithm>
#include <cerrno>

namespace qm {

namespace {

// The C library's number for the system's error, which is what FileReadError carries and what
// its readers turn into text.
int errorNumber(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_DRIVE:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    default:
        return EIO;
    }
}

HANDLE handleOf(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

} // namespace

RegularFile::RegularFile(const QByteArray& path)
{
    if (path.isEmpty())
        throw FileReadError(FileReadError::Kind::CannotOpen, "Cannot open file", ENOENT);
    const std::wstring wide = widePath(path);
    // Refused before it is opened: a device may wait for input, a stream is no file of a folder.
    if (namesDeviceOrStream(wide))
        throw FileReadError(FileReadError::Kind::NotRegular, "Not a regular file");
    const HANDLE handle = openShared(wide, GENERIC_READ);
    if (handle == INVALID_HANDLE_VALUE)
        throw FileReadError(FileReadError::Kind::CannotOpen, "Cannot open file", errorNumber(GetLastError()));
    BY_HANDLE_FILE_INFORMATION info;
    if (!isPlainFile(handle, info)) {
        CloseHandle(handle);
        throw FileReadError(FileReadError::Kind::NotRegular, "Not a regular file");
    }
    m_handle = reinterpret_cast<std::intptr_t>(handle);
    m_stamp = stampOf(info);
}

RegularFile::~RegularFile()
{
    if (m_handle != -1)
        CloseHandle(handleOf(m_handle));
}

qint64 RegularFile::readAt(qint64 offset, char* buffer, qint64 count) const
{
    if (offset < 0)
        throw FileReadError(FileReadError::Kind::ReadFailed, "Cannot read file", EINVAL);
    qint64 done = 0;
    while (done < count) {
        // The offset goes with each read and the handle's own position is never used, so reads
        // from several threads do not disturb each other.
        OVERLAPPED at{};
        const quint64 position = quint64(offset + done);
        at.Offset = DWORD(position);
        at.OffsetHigh = DWORD(position >> 32);
        const DWORD wanted = DWORD(std::min<qint64>(count - done, qint64(1) << 30));
        DWORD got = 0;
        if (!ReadFile(handleOf(m_handle), buffer + done, wanted, &got, &at)) {
            const DWORD error = GetLastError();
            if (error == ERROR_HANDLE_EOF)
                break;
            throw FileReadError(FileReadError::Kind::ReadFailed, "Cannot read file", errorNumber(error));
        }
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

} // namespace qm
