#include "platform/UserCacheFolder.h"

#include "platform/windows/WidePath.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

namespace qm {

QByteArray userCacheBase()
{
    wchar_t* folder = nullptr;
    QByteArray base;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &folder)))
        base = programPath(folder);
    CoTaskMemFree(folder);
    if (!base.isEmpty())
        return base;
    const DWORD needed = GetEnvironmentVariableW(L"LOCALAPPDATA", nullptr, 0);
    if (needed == 0)
        return {};
    std::wstring variable(needed, L'\0');
    const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", variable.data(), needed);
    if (length == 0 || length >= needed)
        return {};
    variable.resize(length);
    return programPath(variable);
}

QByteArray programCacheFolderName() { return "Quillmere"; }

} // namespace qm
