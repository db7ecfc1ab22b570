#pragma once
// What the program asks of the system about itself: the basic and the extended version query and
// read access to the registry of the local machine. On Linux the answers say "not Windows".
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>

namespace qm {

struct BasicVersion {
    std::uint32_t platformId = 0; // 2: the Windows NT family
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
};

struct ExtendedVersion {
    std::uint32_t minor = 0;
    QString servicePack; // up to its first zero byte
    std::uint16_t suiteMask = 0;
    std::uint8_t productType = 0; // 1 workstation, 2 domain controller, 3 server
};

// A registry value that is neither a plain nor an expandable string was read as text.
class RegistryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One open key at a time under HKEY_LOCAL_MACHINE, read only: nothing is ever created or written.
// Freed by its owner; an open key is closed then.
class RegistryAccessor {
public:
    virtual ~RegistryAccessor() = default;
    // Opens the key for reading. False when it cannot be opened, a missing key among them.
    virtual bool openKey(const QString& path) = 0;
    virtual void closeKey() = 0;
    virtual bool valueExists(const QString& name) = 0;
    // A plain or expandable string; throws RegistryError with the text "Invalid data type for
    // '<name>'" for any other type.
    virtual QString readString(const QString& name) = 0;
    // A 32-bit number; none when the value is of another type.
    virtual std::optional<std::uint32_t> readNumber(const QString& name) = 0;
};

class SystemInfo {
public:
    virtual ~SystemInfo() = default;
    virtual BasicVersion basicVersion() = 0;
    // None when the system refuses the extended record.
    virtual std::optional<ExtendedVersion> extendedVersion() = 0;
    virtual std::unique_ptr<RegistryAccessor> localMachineRegistry() = 0;
};

} // namespace qm
