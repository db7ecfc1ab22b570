#include "platform/UserCacheFolder.h"

#include "platform/windows/WidePath.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

namespace qm {

namespace {

QByteArray variable(const wchar_t* name)
{
    const DWORD needed = GetEnvironmentVariableW(name, nullptr, 0);
    if (needed == 0)
        return {};
    std::wstring value(needed, L'\0');
    const DWORD length = GetEnvironmentVariableW(name, value.data(), needed);
    if (length == 0 || length >= needed)
        return {};
    value.resize(length);
    return programPath(value);
}

} // namespace

QByteArray userCacheBase()
{
    // The variable first, as XDG_CACHE_HOME on Linux: the system sets it to the same folder, and a
    // test or a portable setup can point it elsewhere.
    const QByteArray set = variable(L"LOCALAPPDATA");
    if ((set.size() >= 3 && set[1] == ':' && set[2] == '/') || set.startsWith("//"))
        return set;
    wchar_t* folder = nullptr;
    QByteArray known;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &folder)))
        known = programPath(folder);
    CoTaskMemFree(folder);
    return known;
}

QByteArray programCacheFolderName() { return "Quillmere"; }

} // namespace qm
