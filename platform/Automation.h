#pragma once
// Late-bound automation: objects created by a programmatic identifier and called by method name
// with variant arguments. The program registers the classes it offers; nothing here knows them.
#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

namespace qm {

class AutomationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AutomationObject {
public:
    virtual ~AutomationObject() = default;
    // Throws AutomationError for a method the object does not have or arguments it does not take.
    virtual QVariant invoke(const QString& method, const QVariantList& arguments) = 0;
};

using AutomationHandle = std::shared_ptr<AutomationObject>;

class AutomationRegistry {
public:
    using Factory = std::function<AutomationHandle()>;
    void registerClass(const QString& progId, Factory factory);
    // Throws AutomationError "Invalid class string, ProgID: "<progId>"" for an identifier nobody
    // registered.
    AutomationHandle create(const QString& progId) const;

private:
    std::map<QString, Factory> m_classes;
};

// "WIA.Vector": a list of values; "Add" appends its one argument.
class AutomationVector : public AutomationObject {
public:
    QVariant invoke(const QString& method, const QVariantList& arguments) override;
    const QVariantList& items() const { return m_items; }

private:
    QVariantList m_items;
};

} // namespace qm

Q_DECLARE_METATYPE(qm::AutomationHandle)
