#pragma once
// Tells a plain file, whose data lies on this machine and reads without waiting on anything, from
// everything else a folder or a path can hold: folders, devices, links, junctions, streams, and
// placeholders of files kept elsewhere. Opens nothing for reading.
#include "platform/RegularFile.h"

#include <windows.h>

#include <string>

namespace qm {

enum class EntryKind {
    PlainFile,
    SymbolicLink, // a plain file only if what it points to is one
    Other,
};

// What a file is by its attributes and, for a reparse point, its tag, as the system reports them
// of the entry itself.
EntryKind entryKind(DWORD attributes, DWORD reparseTag);

// True when the path's own form names a device ("\\.\", "\??\", "\\?\" other than a drive or a
// share, or a name such as NUL or COM1 at the end of a path without the "\\?\" form) or a stream
// of a file ("name:stream"), which no file of a folder is.
bool namesDeviceOrStream(const std::wstring& path);

// Opens path following links, also a folder (so that it can be told apart, not just fail), never
// fetching the data of a file kept elsewhere, and letting others read, write, rename and delete
// it meanwhile. access: GENERIC_READ to read, FILE_READ_ATTRIBUTES only to look.
HANDLE openShared(const std::wstring& path, DWORD access);

// True when handle is a plain file on a disk; info holds what the system says of it.
bool isPlainFile(HANDLE handle, BY_HANDLE_FILE_INFORMATION& info);

// Which file it is, its size and when it was last written.
FileStamp stampOf(const BY_HANDLE_FILE_INFORMATION& info);

} // namespace qm
