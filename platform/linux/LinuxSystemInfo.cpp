#include "platform/linux/LinuxSystemInfo.h"

#include <sys/utsname.h>

#include <cstdio>

namespace qm {

namespace {

// No key exists, so no value is ever read.
class EmptyRegistry : public RegistryAccessor {
public:
    bool openKey(const QString&) override { return false; }
    void closeKey() override {}
    bool valueExists(const QString&) override { return false; }
    QString readString(const QString& name) override
    {
        throw RegistryError(QStringLiteral("Invalid data type for '%1'").arg(name).toStdString());
    }
    std::optional<std::uint32_t> readNumber(const QString&) override { return std::nullopt; }
};

} // namespace

BasicVersion LinuxSystemInfo::basicVersion()
{
    // The kernel's version as major and minor, under a platform identifier no Windows family uses.
    BasicVersion version;
    utsname name;
    if (uname(&name) == 0)
        std::sscanf(name.release, "%u.%u", &version.major, &version.minor);
    return version;
}

std::unique_ptr<RegistryAccessor> LinuxSystemInfo::localMachineRegistry() { return std::make_unique<EmptyRegistry>(); }

} // namespace qm
