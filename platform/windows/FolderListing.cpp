#include "platform/FolderListing.h"

#include "platform/FolderOrder.h"
#include "platform/windows/FileKind.h"
#include "platform/windows/WidePath.h"

#include <algorithm>

namespace qm {

namespace {

// A name the program can give back to the system as it came: no lone half of a surrogate pair,
// which UTF-8 cannot carry.
bool pairedSurrogates(const wchar_t* name)
{
    for (const wchar_t* c = name; *c; ++c) {
        if (*c >= 0xD800 && *c <= 0xDBFF && c[1] >= 0xDC00 && c[1] <= 0xDFFF)
            ++c;
        else if (*c >= 0xD800 && *c <= 0xDFFF)
            return false;
    }
    return true;
}

// The size of the plain file a symbolic link leads to, or -1 when it leads to anything else or
// nowhere.
qint64 linkedFileSize(const std::wstring& path)
{
    const HANDLE handle = openShared(path, FILE_READ_ATTRIBUTES);
    if (handle == INVALID_HANDLE_VALUE)
        return -1;
    BY_HANDLE_FILE_INFORMATION info;
    const bool plain = isPlainFile(handle, info);
    CloseHandle(handle);
    return plain ? stampOf(info).size : -1;
}

} // namespace

std::vector<FolderEntry> listFolderFiles(const QByteArray& folder)
{
    std::vector<FolderEntry> entries;
    std::wstring prefix = widePath(folder);
    if (!prefix.empty() && prefix.back() != L'\\')
        prefix += L'\\';
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileExW((prefix + L'*').c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                           nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE)
        return entries;
    do {
        const std::wstring name = found.cFileName;
        // A colon names a stream of a file, never a file of the folder.
        if (name == L"." || name == L".." || name.find(L':') != std::wstring::npos ||
            !pairedSurrogates(found.cFileName))
            continue;
        const DWORD tag = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ? found.dwReserved0 : 0;
        qint64 size = -1;
        switch (entryKind(found.dwFileAttributes, tag)) {
        case EntryKind::PlainFile:
            size = qint64((quint64(found.nFileSizeHigh) << 32) | found.nFileSizeLow);
            break;
        case EntryKind::SymbolicLink:
            size = linkedFileSize(prefix + name);
            break;
        case EntryKind::Other:
            break;
        }
        if (size >= 0)
            entries.push_back(FolderEntry{utf8Text(found.cFileName), size});
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return folderOrderLess(a.name, b.name); });
    return entries;
}

} // namespace qm
