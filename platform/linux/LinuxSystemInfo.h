#pragma once
// Linux is no Windows: platform identifier 0, no extended version record, an empty registry.
#include "platform/SystemInfo.h"

namespace qm {

class LinuxSystemInfo : public SystemInfo {
public:
    BasicVersion basicVersion() override;
    std::optional<ExtendedVersion> extendedVersion() override { return std::nullopt; }
    std::unique_ptr<RegistryAccessor> localMachineRegistry() override;
};

} // namespace qm
