#pragma once
// What the system tells of a file through a handle opened to it, for the Windows file layer: its
// kind, its stamp, where it lies now, and the system's words for an error.
#include "platform/RegularFile.h"
#include "platform/windows/WindowsHandle.h"

#include <QByteArray>

#include <ctime>
#include <optional>
#include <string>

#include <windows.h>

namespace qm {

// Opens path only to ask about it: no access to its data and every kind of sharing, so no other
// program's open stands in the way. Folders open too. Without followLinks a symbolic link or a
// junction opens as itself.
WindowsHandle openToQuery(const std::wstring& path, bool followLinks);

std::optional<BY_HANDLE_FILE_INFORMATION> informationOf(HANDLE handle);
// A file on a disk: no folder, no device, pipe or console. Opened through its links, a file that
// is still a reparse point is one of another kind (a file kept in the cloud, a deduplicated file)
// and counts; a caller that opened a link itself looks at FILE_ATTRIBUTE_REPARSE_POINT too.
bool isRegular(HANDLE handle, const BY_HANDLE_FILE_INFORMATION& information);
// True when both handles are open to one file: the same volume and the same file index.
bool sameFile(HANDLE a, HANDLE b);
// The volume's serial number as the device, the file index as the inode, the last write time.
FileStamp fileStampOf(const BY_HANDLE_FILE_INFORMATION& information);
// A file time (100 ns steps since 1601) as seconds and nanoseconds since 1970.
struct timespec timeSince1970(const FILETIME& time);

// The path of the handle's file now, links resolved, as the program keeps paths; "" when the
// system does not say. openedAs is the path it was opened by, in the long-path form.
QByteArray finalPathOf(HANDLE handle, const std::wstring& openedAs);
// The wide form of path, made absolute against the current folder first, so that the long-path
// form applies to relative paths too.
std::wstring absoluteWidePath(const QByteArray& path);
// The wide path's folder ("\\?\C:\a" for "\\?\C:\a\b").
std::wstring folderOf(const std::wstring& path);

// The system's text for an error code, UTF-8, without its closing full stop and line end.
std::string systemErrorText(DWORD code);

} // namespace qm
