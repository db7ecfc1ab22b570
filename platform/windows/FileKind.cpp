#include "platform/windows/FileKind.h"

namespace qm {

namespace {

// Data kept elsewhere (by a cloud service or a storage manager) that reading or even opening
// would first fetch, perhaps over the network; not every SDK names these.
constexpr DWORD AttributeRecallOnOpen = 0x00040000;
constexpr DWORD AttributeRecallOnDataAccess = 0x00400000;

// Reparse points whose file the system presents with its own data, read as any file is: a
// deduplicated file, a compressed system file and a cloud file (any of its variants) whose data
// is here (the recall attributes tell when it is not).
bool presentsOwnData(DWORD reparseTag)
{
    return reparseTag == IO_REPARSE_TAG_DEDUP || reparseTag == IO_REPARSE_TAG_WOF ||
           (reparseTag & ~DWORD(IO_REPARSE_TAG_CLOUD_MASK)) == IO_REPARSE_TAG_CLOUD;
}

// A name the system takes for a device in any folder, unless the path has the "\\?\" form: with or
// without an extension, letter case ignored, trailing spaces dropped.
bool isDeviceName(std::wstring name)
{
    name = name.substr(0, name.find(L'.'));
    while (!name.empty() && name.back() == L' ')
        name.pop_back();
    for (wchar_t& c : name)
        if (c >= L'a' && c <= L'z')
            c = wchar_t(c - L'a' + L'A');
    static const wchar_t* const Devices[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
    for (const wchar_t* device : Devices)
        if (name == device)
            return true;
    // COM0 to COM9 and LPT0 to LPT9, and with the superscript digits one, two and three.
    return name.size() == 4 && (name.compare(0, 3, L"COM") == 0 || name.compare(0, 3, L"LPT") == 0) &&
           ((name[3] >= L'0' && name[3] <= L'9') || name[3] == L'\u00b9' || name[3] == L'\u00b2' ||
            name[3] == L'\u00b3');
}

bool startsWith(const std::wstring& text, const wchar_t* prefix) { return text.rfind(prefix, 0) == 0; }

bool isDriveLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

bool isDriveRoot(const std::wstring& text, std::size_t at)
{
    return text.size() >= at + 3 && isDriveLetter(text[at]) && text[at + 1] == L':' && text[at + 2] == L'\\';
}

} // namespace

EntryKind entryKind(DWORD attributes, DWORD reparseTag)
{
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))
        return EntryKind::Other;
    if (attributes & (FILE_ATTRIBUTE_OFFLINE | AttributeRecallOnOpen | AttributeRecallOnDataAccess))
        return EntryKind::Other;
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return EntryKind::PlainFile;
    if (reparseTag == IO_REPARSE_TAG_SYMLINK)
        return EntryKind::SymbolicLink;
    // Anything else (mount points, the links, FIFOs and devices of the Linux subsystem, sockets,
    // application aliases, tags not known here) is not taken for a file.
    return presentsOwnData(reparseTag) ? EntryKind::PlainFile : EntryKind::Other;
}

bool namesDeviceOrStream(const std::wstring& path)
{
    std::size_t nameStart = 0;
    if (startsWith(path, L"\\\\.\\") || startsWith(path, L"\\??\\"))
        return true;
    if (startsWith(path, L"\\\\?\\")) {
        if (isDriveRoot(path, 4))
            nameStart = 6;
        else if (path.compare(4, 4, L"UNC\\") == 0)
            nameStart = 8;
        else
            return true;
    } else {
        if (path.size() >= 2 && isDriveLetter(path[0]) && path[1] == L':')
            nameStart = 2;
        const std::size_t slash = path.rfind(L'\\');
        if (isDeviceName(path.substr(slash == std::wstring::npos ? nameStart : slash + 1)))
            return true;
    }
    // No name holds a colon: one after the drive opens a stream of the file before it.
    return path.find(L':', nameStart) != std::wstring::npos;
}

HANDLE openShared(const std::wstring& path, DWORD access)
{
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_NO_RECALL, nullptr);
}

bool isPlainFile(HANDLE handle, BY_HANDLE_FILE_INFORMATION& info)
{
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info))
        return false;
    DWORD tag = 0;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        FILE_ATTRIBUTE_TAG_INFO tagInfo{};
        if (!GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tagInfo, sizeof tagInfo))
            return false;
        tag = tagInfo.ReparseTag;
    }
    // Opened through its links, the file is no link any more; one still there was not followed.
    return entryKind(info.dwFileAttributes, tag) == EntryKind::PlainFile;
}

FileStamp stampOf(const BY_HANDLE_FILE_INFORMATION& info)
{
    // A file time counts 100 ns steps from 1601.
    constexpr qint64 StepsPerSecond = 10'000'000;
    constexpr qint64 StepsFrom1601To1970 = 116'444'736'000'000'000;
    const qint64 steps =
        qint64((quint64(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime) -
        StepsFrom1601To1970;
    qint64 seconds = steps / StepsPerSecond;
    qint64 rest = steps % StepsPerSecond;
    if (rest < 0) {
        --seconds;
        rest += StepsPerSecond;
    }
    return FileStamp{info.dwVolumeSerialNumber, (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
                     qint64((quint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow), seconds, rest * 100};
}

} // namespace qm
