#pragma once
// Answers the version queries as the test sets them and keeps a registry of keys and values of
// three types: text, a 32-bit number, and binary data. Records how the registry is used.
#include "platform/SystemInfo.h"

#include <QMap>
#include <QStringList>

namespace qm {

struct FakeRegistryValue {
    enum class Type { Text, Number, Binary };
    QString text;
    Type type = Type::Text;
    std::uint32_t number = 0;
};

class FakeSystemInfo : public SystemInfo {
public:
    BasicVersion basic;
    std::optional<ExtendedVersion> extended;
    QMap<QString, QMap<QString, FakeRegistryValue>> keys; // by key path, then value name
    QStringList unopenable;                               // keys that exist but fail to open
    QStringList opened;                                   // every openKey
    int accessorsFreed = 0;
    int keysClosed = 0;

    BasicVersion basicVersion() override { return basic; }
    std::optional<ExtendedVersion> extendedVersion() override { return extended; }
    std::unique_ptr<RegistryAccessor> localMachineRegistry() override { return std::make_unique<Accessor>(*this); }

private:
    class Accessor : public RegistryAccessor {
    public:
        explicit Accessor(FakeSystemInfo& owner) : m_owner(owner) {}
        ~Accessor() override { ++m_owner.accessorsFreed; }
        bool openKey(const QString& path) override
        {
            m_owner.opened.append(path);
            if (m_owner.unopenable.contains(path) || !m_owner.keys.contains(path))
                return false;
            m_key = path;
            return true;
        }
        void closeKey() override
        {
            ++m_owner.keysClosed;
            m_key.clear();
        }
        bool valueExists(const QString& name) override { return m_owner.keys.value(m_key).contains(name); }
        QString readString(const QString& name) override
        {
            const FakeRegistryValue value = m_owner.keys.value(m_key).value(name);
            if (value.type != FakeRegistryValue::Type::Text)
                throw RegistryError(QStringLiteral("Invalid data type for '%1'").arg(name).toStdString());
            return value.text;
        }
        std::optional<std::uint32_t> readNumber(const QString& name) override
        {
            const FakeRegistryValue value = m_owner.keys.value(m_key).value(name);
            if (value.type != FakeRegistryValue::Type::Number)
                return std::nullopt;
            return value.number;
        }

    private:
        FakeSystemInfo& m_owner;
        QString m_key;
    };
};

} // namespace qm
