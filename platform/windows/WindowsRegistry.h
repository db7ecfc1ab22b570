#pragma once
// One key of HKEY_LOCAL_MACHINE at a time, opened for reading only: no key is created and no
// value written.
#include "platform/SystemInfo.h"

#include <windows.h>

namespace qm {

class WindowsRegistry : public RegistryAccessor {
public:
    WindowsRegistry() = default;
    ~WindowsRegistry() override;
    WindowsRegistry(const WindowsRegistry&) = delete;
    WindowsRegistry& operator=(const WindowsRegistry&) = delete;

    bool openKey(const QString& path) override;
    void closeKey() override;
    bool valueExists(const QString& name) override;
    // A missing value, or no open key, reads as "".
    QString readString(const QString& name) override;
    std::optional<std::uint32_t> readNumber(const QString& name) override;

private:
    HKEY m_key = nullptr;
};

} // namespace qm
