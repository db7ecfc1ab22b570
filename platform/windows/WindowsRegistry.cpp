/*
 * Reads string and number values under one key of HKEY_LOCAL_MACHINE, opened for reading by
 * openKey and closed by closeKey, a later openKey or the destructor. With no key open every read
 * answers as if the value were absent. readString throws RegistryError on a value that is not a
 * string type; readNumber gives nothing for one that is not a DWORD.
 */
#include "platform/windows/WindowsRegistry.h"

#include <string>

namespace qm {

namespace {

RegistryError invalidType(const QString& name)
{
    return RegistryError(QStringLiteral("Invalid data type for '%1'").arg(name).toStdString());
}

} // namespace

WindowsRegistry::~WindowsRegistry() { closeKey(); }

bool WindowsRegistry::openKey(const QString& path)
{
    // A key opened before is closed first, so a failed open leaves none open.
    closeKey();
    const std::wstring key = path.toStdWString();
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &m_key) != ERROR_SUCCESS) {
        // Set to null here rather than relying on what the failed call left in it.
        m_key = nullptr;
        return false;
    }
    return true;
}

void WindowsRegistry::closeKey()
{
    if (m_key)
        RegCloseKey(m_key);
    m_key = nullptr;
}

bool WindowsRegistry::valueExists(const QString& name)
{
    const std::wstring value = name.toStdWString();
    // Only presence is asked: no type, no data.
    return m_key && RegQueryValueExW(m_key, value.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

QString WindowsRegistry::readString(const QString& name)
{
    const std::wstring value = name.toStdWString();
    DWORD type = REG_NONE;
    DWORD bytes = 0;
    // A missing value or no key gives an empty string, which reads the same as an empty stored
    // one.
    if (!m_key || RegQueryValueExW(m_key, value.c_str(), nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS)
        return {};
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        throw invalidType(name);
    // The value may change between the two queries: read again while it grows.
    for (;;) {
        // One character more than the reported size leaves room for a zero the stored string may
        // lack: 10 bytes give 6 characters, 12 bytes of room.
        std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
        DWORD got = DWORD(text.size() * sizeof(wchar_t));
        const LSTATUS status =
            RegQueryValueExW(m_key, value.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &got);
        if (status == ERROR_MORE_DATA) {
            // On ERROR_MORE_DATA got holds the size now needed, and the loop asks again with that.
            bytes = got;
            continue;
        }
        if (status != ERROR_SUCCESS)
            return {};
        if (type != REG_SZ && type != REG_EXPAND_SZ)
            throw invalidType(name);
        // A stored string need not end in a zero, or may hold several: it ends at its first one.
        text.resize(got / sizeof(wchar_t));
        return QString::fromStdWString(text.substr(0, text.find(L'\0')));
    }
}

std::optional<std::uint32_t> WindowsRegistry::readNumber(const QString& name)
{
    const std::wstring value = name.toStdWString();
    DWORD type = REG_NONE;
    DWORD number = 0;
    // A value longer than a DWORD fails with ERROR_MORE_DATA and gives nothing, as does any other
    // type.
    DWORD bytes = sizeof number;
    if (!m_key ||
        RegQueryValueExW(m_key, value.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&number), &bytes) !=
            ERROR_SUCCESS ||
        type != REG_DWORD)
        return std::nullopt;
    return number;
}

} // namespace qm
