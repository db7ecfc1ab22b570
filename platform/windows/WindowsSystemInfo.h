#pragma once
// The running Windows' own version records, as the system tells them whatever the program's
// manifest declares, and read access to the local machine's registry.
#include "platform/SystemInfo.h"

namespace qm {

class WindowsSystemInfo : public SystemInfo {
public:
    BasicVersion basicVersion() override;
    std::optional<ExtendedVersion> extendedVersion() override;
    std::unique_ptr<RegistryAccessor> localMachineRegistry() override;
};

} // namespace qm
