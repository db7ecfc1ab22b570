#include "platform/windows/WindowsSystemInfo.h"

#include "platform/windows/WindowsRegistry.h"

#include <windows.h>

namespace qm {

namespace {

// GetVersionExW answers as the program's manifest declares it (Windows 8 without one); the
// kernel's own query tells the true version. It is looked up at run time: it has no import
// library entry in every SDK.
using RtlGetVersionCall = LONG(WINAPI*)(OSVERSIONINFOW*);

bool trueVersion(OSVERSIONINFOW* record)
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const auto call =
        ntdll ? reinterpret_cast<RtlGetVersionCall>(reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")))
              : nullptr;
    if (call && call(record) == 0)
        return true;
    return GetVersionExW(record) != 0;
}

} // namespace

BasicVersion WindowsSystemInfo::basicVersion()
{
    OSVERSIONINFOW record{};
    record.dwOSVersionInfoSize = sizeof record;
    if (!trueVersion(&record))
        return {};
    return BasicVersion{record.dwPlatformId, record.dwMajorVersion, record.dwMinorVersion};
}

std::optional<ExtendedVersion> WindowsSystemInfo::extendedVersion()
{
    // The extended record starts as the basic one does; its size field tells the query which it got.
    OSVERSIONINFOEXW record{};
    record.dwOSVersionInfoSize = sizeof record;
    if (!trueVersion(reinterpret_cast<OSVERSIONINFOW*>(&record)))
        return std::nullopt;
    return ExtendedVersion{record.dwMinorVersion, QString::fromWCharArray(record.szCSDVersion), record.wSuiteMask,
                           record.wProductType};
}

std::unique_ptr<RegistryAccessor> WindowsSystemInfo::localMachineRegistry()
{
    return std::make_unique<WindowsRegistry>();
}

} // namespace qm
